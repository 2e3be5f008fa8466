// Text from a VST 2 host (a value typed into the host's field for a parameter) reaches the framework
// as a bare char pointer, which its wrapper hands to String::fromUTF8. The framework's reading of
// malformed UTF-8 is unsafe: an overlong form such as C0 80 decodes to zero and ends its count of
// the bytes to allocate, while its copy runs on to the real end of the text and writes past the
// memory it took. Crafted text does this, and so can a host that sends its own 8-bit code page.
//
// The plug-in's link sends the framework's calls of String::fromUTF8 here instead (the linker's
// --wrap, see CMakeLists.txt). Well-formed text goes on unchanged; any other text is read as
// Latin-1, one character per byte, which is what a host sending 8-bit text means and is always safe.

#include "processor/WellFormedUtf8.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <vector>

// The framework's own function, and the one its callers now reach, by their linker names.
juce::String frameworkStringFromUtf8 (const char* buffer,
                                      int bufferSizeBytes) asm("__real__ZN4juce6String8fromUTF8EPKci");
juce::String guardedStringFromUtf8 (const char* buffer,
                                    int bufferSizeBytes) asm("__wrap__ZN4juce6String8fromUTF8EPKci");

juce::String guardedStringFromUtf8 (const char* buffer, int bufferSizeBytes)
{
    if (buffer == nullptr || bufferSizeBytes == 0)
        return frameworkStringFromUtf8 (buffer, bufferSizeBytes);

    // The framework's text ends at the first zero byte, or at the size given.
    const auto limit = bufferSizeBytes < 0 ? std::strlen (buffer) : static_cast<std::size_t> (bufferSizeBytes);
    const auto* zero = static_cast<const char*> (std::memchr (buffer, 0, limit));
    const auto length = zero == nullptr ? limit : static_cast<std::size_t> (zero - buffer);

    if (isWellFormedUtf8 (buffer, length))
        return frameworkStringFromUtf8 (buffer, bufferSizeBytes);

    std::vector<juce::juce_wchar> latin1 (length + 1, 0);

    for (std::size_t i = 0; i < length; ++i)
        latin1[i] = static_cast<juce::juce_wchar> (static_cast<unsigned char> (buffer[i]));

    return juce::String (juce::CharPointer_UTF32 (latin1.data()));
}
