// The strings of an AAX host built with Microsoft's compiler, as a DLL in that compiler's ABI
// (clang --target=x86_64-pc-windows-msvc, no C or C++ runtime). AAX_IString is the SDK's own
// declaration, so its virtual table here is the one every real AAX host uses.
//
// Each string records the methods the plug-in reaches, in order, and the test program (a MinGW
// build) reads text and record through the plain C functions exported below, never through the
// table. A string can also probe the plug-in's own strings: when the plug-in assigns one of its
// strings to it, it calls every method of that string, as a host may, and writes what it got.

#include <stddef.h>
#include <stdint.h>

// AAX.h includes the standard library, which this DLL has none of; AAX_IString.h needs only
// uint32_t from it.
#define _AAX_H_
#include "AAX_IString.h"

extern "C"
{
    __declspec(dllimport) void* GetProcessHeap();
    __declspec(dllimport) void* HeapAlloc (void* heap, uint32_t flags, size_t bytes);
    __declspec(dllimport) int HeapFree (void* heap, uint32_t flags, void* block);

    // What the compiler may call, or name in an abstract class's table, in place of the runtime.
    void* memcpy (void* to, const void* from, size_t bytes)
    {
        auto* t = static_cast<unsigned char*> (to);
        const auto* f = static_cast<const unsigned char*> (from);
        while (bytes-- > 0)
            *t++ = *f++;
        return to;
    }

    void* memset (void* to, int value, size_t bytes)
    {
        auto* t = static_cast<unsigned char*> (to);
        while (bytes-- > 0)
            *t++ = static_cast<unsigned char> (value);
        return to;
    }

    int _purecall() { __builtin_trap(); }
}

void* operator new (size_t bytes) { return HeapAlloc (GetProcessHeap(), 0, bytes); }
void operator delete (void* block) noexcept { HeapFree (GetProcessHeap(), 0, block); }
void operator delete (void* block, size_t) noexcept { HeapFree (GetProcessHeap(), 0, block); }

namespace
{
// A fixed-capacity text that cuts what does not fit.
class Text
{
public:
    static constexpr uint32_t capacity = 1023;

    void clear()
    {
        length = 0;
        chars[0] = '\0';
    }

    Text& operator<< (const char* more)
    {
        for (; more != nullptr && *more != '\0' && length < capacity; ++more)
            chars[length++] = *more;
        chars[length] = '\0';
        return *this;
    }

    Text& operator<< (uint32_t number)
    {
        char digits[11];
        int count = 0;
        do
        {
            digits[count++] = static_cast<char> ('0' + number % 10);
            number /= 10;
        } while (number != 0);

        char reversed[11];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = '\0';
        return *this << reversed;
    }

    const char* get() const { return chars; }
    uint32_t size() const { return length; }

private:
    char chars[capacity + 1] = {};
    uint32_t length = 0;
};

class HostString final : public AAX_IString
{
public:
    explicit HostString (const char* initial) { text << initial; }
    ~HostString() override = default;

    uint32_t Length() const override
    {
        note ("Length");
        return text.size();
    }

    uint32_t MaxLength() const override
    {
        note ("MaxLength");
        return Text::capacity;
    }

    const char* Get() const override
    {
        note ("Get");
        return text.get();
    }

    void Set (const char* newText) override
    {
        note ("Set");
        text.clear();
        text << newText;
    }

    AAX_IString& operator= (const AAX_IString& other) override
    {
        note ("operator=(const AAX_IString&)");
        text.clear();
        text << other.Get();
        if (probing)
            probe (other);
        return *this;
    }

    AAX_IString& operator= (const char* newText) override
    {
        note ("operator=(const char*)");
        text.clear();
        text << newText;
        return *this;
    }

    void restart (const char* newText)
    {
        text.clear();
        text << newText;
        calls.clear();
        report.clear();
    }

    Text text, report;
    mutable Text calls;
    bool probing = false;

private:
    void note (const char* method) const { (calls.size() == 0 ? calls : calls << ", ") << method; }

    // Every method of a string the plug-in owns, with what each gave. The plug-in hands the
    // string over as const, but it is its own temporary, not a const object, so it may be changed.
    void probe (const AAX_IString& given)
    {
        auto& owned = const_cast<AAX_IString&> (given);
        report.clear();
        report << "Length " << owned.Length() << ", MaxLength " << owned.MaxLength() << ", Get \"" << owned.Get()
               << "\"";

        owned.Set ("set by the host");
        report << ", Set \"" << owned.Get() << "\"";

        auto& assigned = (owned = "assigned by the host");
        report << ", operator=(const char*) \"" << owned.Get() << "\""
               << (&assigned == &owned ? "" : " (other object)");

        HostString source ("copied from the host");
        auto& copied = (owned = source);
        report << ", operator=(const AAX_IString&) \"" << owned.Get() << "\" reading the host's " << source.calls.get()
               << (&copied == &owned ? "" : " (other object)");
    }
};

HostString& hostString (AAX_IString* string) { return *static_cast<HostString*> (string); }
const HostString& hostString (const AAX_IString* string) { return *static_cast<const HostString*> (string); }
} // namespace

extern "C"
{
    __declspec(dllexport) AAX_IString* hostStringCreate (const char* text) { return new HostString (text); }

    // Through the virtual table's slot 0, as a host deletes its own strings.
    __declspec(dllexport) void hostStringDestroy (AAX_IString* string) { delete string; }

    // New text, and the record and probe report emptied.
    __declspec(dllexport) void hostStringRestart (AAX_IString* string, const char* text)
    {
        hostString (string).restart (text);
    }

    __declspec(dllexport) void hostStringProbe (AAX_IString* string, int probing)
    {
        hostString (string).probing = probing != 0;
    }

    __declspec(dllexport) const char* hostStringText (const AAX_IString* string)
    {
        return hostString (string).text.get();
    }

    // The methods reached since the last restart, in order, separated by ", ".
    __declspec(dllexport) const char* hostStringCalls (const AAX_IString* string)
    {
        return hostString (string).calls.get();
    }

    __declspec(dllexport) const char* hostStringProbeReport (const AAX_IString* string)
    {
        return hostString (string).report.get();
    }
}
