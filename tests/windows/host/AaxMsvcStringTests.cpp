// The Windows AAX file handed the strings of a host built with Microsoft's compiler, in every
// string call the file serves: the text that comes back and which of the host's methods the
// plug-in reached, and what the host gets when it calls the plug-in's own strings.
//
// The host's strings come from an MSVC-ABI DLL (tests/windows/msvc); this MinGW program does the
// rest of the host's work with the AAX test host and only ever passes those strings on, reading
// them through the DLL's C functions. Each case runs in a process of its own, so that a call
// landing in the wrong method, which often ends in an access violation, fails that case alone.
//
//   aax_msvc_string_tests HOST_STRINGS_DLL AAX_FILE           every case, each in a child process
//   aax_msvc_string_tests HOST_STRINGS_DLL AAX_FILE NUMBER    that case, in this process

#include "AaxTestHost.h"

#include <AAX_Errors.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <string>
#include <vector>

namespace
{
// A case's process ends with one of these when it has run to its end. A process whose stack the
// plug-in has wrecked can end with any other code, 0 included, so 0 does not count as a pass.
constexpr DWORD casePassed = 100;
constexpr DWORD caseFailed = 101;

// The host-strings DLL's functions.
struct HostStringFunctions
{
    AAX_IString* (*create) (const char*);
    void (*destroy) (AAX_IString*);
    void (*restart) (AAX_IString*, const char*);
    void (*probe) (AAX_IString*, int);
    const char* (*text) (const AAX_IString*);
    const char* (*calls) (const AAX_IString*);
    const char* (*probeReport) (const AAX_IString*);
};

HostStringFunctions loadHostStrings (const std::string& path)
{
    auto* module = LoadLibraryA (path.c_str());
    if (module == nullptr)
        throw std::runtime_error ("cannot load " + path);

    const auto function = [module] (auto& slot, const char* name)
    {
        auto* address = GetProcAddress (module, name);
        if (address == nullptr)
            throw std::runtime_error (std::string ("the host-strings DLL does not export ") + name);
        slot = reinterpret_cast<std::remove_reference_t<decltype (slot)>> (reinterpret_cast<void*> (address));
    };

    HostStringFunctions f{};
    function (f.create, "hostStringCreate");
    function (f.destroy, "hostStringDestroy");
    function (f.restart, "hostStringRestart");
    function (f.probe, "hostStringProbe");
    function (f.text, "hostStringText");
    function (f.calls, "hostStringCalls");
    function (f.probeReport, "hostStringProbeReport");
    return f;
}

// One of the host's strings: handed to the plug-in, never called from here.
class MsvcString
{
public:
    MsvcString (const HostStringFunctions& functions, const char* text)
        : f (functions), string (functions.create (text))
    {
    }
    ~MsvcString() { f.destroy (string); }
    MsvcString (const MsvcString&) = delete;
    MsvcString& operator= (const MsvcString&) = delete;

    AAX_IString* get() const { return string; }
    void restart (const char* text = "host text") { f.restart (string, text); }
    void probe() { f.probe (string, 1); }
    std::string text() const { return f.text (string); }
    std::string calls() const { return f.calls (string); }
    std::string probeReport() const { return f.probeReport (string); }

private:
    const HostStringFunctions& f;
    AAX_IString* string;
};

// The four parameters of the processor, then the master bypass the wrapper adds.
struct PublishedParameter
{
    const char* id;
    const char* name;
};

const PublishedParameter publishedParameters[]{
    {"tnEnableBottom", "EnableBottom"},  {"tnEnableWarm", "EnableWarm"}, {"tnBottom", "Bottom"}, {"tnWarm", "Warm"},
    {"MasterBypassID", "Master Bypass"},
};

const std::string setCall = "Set";
const std::string assignTextCall = "operator=(const char*)";
const std::string assignStringCall = "operator=(const AAX_IString&)";

// A host with a stereo instance of the plug-in, and the checks of one case.
class Session
{
public:
    Session (const std::string& dllPath, const std::string& pluginPath)
        : strings (loadHostStrings (dllPath)), file (pluginPath), scan (file.scan())
    {
        for (const auto& component : scan.effects.at (0).components)
            if (component.property (AAX_eProperty_InputStemFormat) == AAX_eStemFormat_Stereo)
                instance = std::make_unique<AaxPluginInstance> (scan.effects.at (0), component);
        if (instance == nullptr)
            throw std::runtime_error ("no stereo component");
    }

    AAX_IACFEffectParameters& plugin() { return instance->parameters(); }

    template <typename T> void expect (const std::string& what, const T& got, const T& expected)
    {
        ++checks;
        if (got == expected)
            return;
        ++failures;
        std::printf ("  %s: got \"%s\", expected \"%s\"\n", what.c_str(), toText (got).c_str(),
                     toText (expected).c_str());
    }

    // The call's result, the string's text afterwards, and the host methods it reached.
    void expectString (const std::string& what, AAX_Result result, const MsvcString& string, const std::string& text,
                       const std::string& calls, AAX_Result expectedResult = AAX_SUCCESS)
    {
        expect (what + ", result", result, expectedResult);
        expect (what + ", text", string.text(), text);
        expect (what + ", host methods reached", string.calls(), calls);
    }

    HostStringFunctions strings;
    AaxPluginFile file;
    ScanResult scan;
    std::unique_ptr<AaxPluginInstance> instance;
    int checks = 0, failures = 0;

private:
    static std::string toText (const std::string& s) { return s; }
    static std::string toText (AAX_Result r) { return std::to_string (r); }
};

struct StringCase
{
    const char* name;
    std::function<void (Session&)> run;
};

const std::vector<StringCase> cases{
    {"master bypass identifier",
     [] (Session& s)
     {
         MsvcString id (s.strings, "host text");
         s.expectString ("GetMasterBypassParameter", s.plugin().GetMasterBypassParameter (id.get()), id,
                         "MasterBypassID", assignStringCall);
     }},

    {"parameter identifiers by index, and the first index past them",
     [] (Session& s)
     {
         MsvcString id (s.strings, "host text");
         int32_t index = 0;
         for (const auto& parameter : publishedParameters)
         {
             id.restart();
             s.expectString ("index " + std::to_string (index), s.plugin().GetParameterIDFromIndex (index, id.get()),
                             id, parameter.id, assignTextCall);
             ++index;
         }

         id.restart();
         s.expectString ("index " + std::to_string (index), s.plugin().GetParameterIDFromIndex (index, id.get()), id,
                         "", assignTextCall, AAX_ERROR_INVALID_PARAMETER_ID);
     }},

    {"parameter names",
     [] (Session& s)
     {
         MsvcString name (s.strings, "host text");
         for (const auto& parameter : publishedParameters)
         {
             name.restart();
             s.expectString (parameter.id, s.plugin().GetParameterName (parameter.id, name.get()), name, parameter.name,
                             setCall);
         }
     }},

    {"parameter names of lengths 1 to 31",
     [] (Session& s)
     {
         MsvcString name (s.strings, "host text");
         for (const auto& parameter : publishedParameters)
             for (int32_t length = 1; length <= 31; ++length)
             {
                 name.restart();
                 s.expectString (std::string (parameter.id) + " in " + std::to_string (length),
                                 s.plugin().GetParameterNameOfLength (parameter.id, name.get(), length), name,
                                 std::string (parameter.name).substr (0, static_cast<size_t> (length)), setCall);
             }
     }},

    // The SDK's number display, with three decimals (the SDK's parameters ignore the length asked
    // for here; hosts ask for texts of a length with GetParameterStringFromValue, below).
    {"value strings of the current values",
     [] (Session& s)
     {
         s.instance->setParameter ("tnWarm", 0.25);

         const std::pair<const char*, const char*> rows[]{
             {"tnWarm", "0.250"}, {"tnBottom", "0.000"}, {"tnEnableBottom", "1.000"}, {"MasterBypassID", "0.000"}};
         constexpr int32_t maxLength = 8;

         MsvcString value (s.strings, "host text");
         for (const auto& [id, text] : rows)
         {
             value.restart();
             s.expectString (id, s.plugin().GetParameterValueString (id, value.get(), maxLength), value, text,
                             assignStringCall);
         }
     }},

    // The processor's texts: amounts with two decimals, switches as On and Off.
    {"text from a value, and the value read back from that text",
     [] (Session& s)
     {
         struct Row
         {
             const char* id;
             double value;
             int32_t maxLength;
             const char* text;
             double readBack;
         };
         const Row rows[]{{"tnBottom", 0.25, 8, "0.25", 0.25},
                          {"tnWarm", 0.5, 3, "0.5", 0.5},
                          {"tnEnableWarm", 1.0, 8, "On", 1.0},
                          {"tnEnableBottom", 0.0, 8, "Off", 0.0},
                          {"MasterBypassID", 1.0, 8, "On", 1.0}};

         MsvcString text (s.strings, "host text");
         for (const auto& row : rows)
         {
             const auto what = std::string (row.id) + " at " + std::to_string (row.value);
             text.restart();
             s.expectString (what + " to text",
                             s.plugin().GetParameterStringFromValue (row.id, row.value, text.get(), row.maxLength),
                             text, row.text, setCall);

             text.restart (row.text);
             double readBack = -1.0;
             s.expectString (what + " read back",
                             s.plugin().GetParameterValueFromString (row.id, &readBack, *text.get()), text, row.text,
                             "Get");
             s.expect (what + " read back, value", std::to_string (readBack), std::to_string (row.readBack));
         }
     }},

    {"track name notice",
     [] (Session& s)
     {
         MsvcString trackName (s.strings, "Drums bus");
         s.expectString ("NotificationReceived",
                         s.plugin().NotificationReceived (AAX_eNotificationEvent_TrackNameChanged, trackName.get(),
                                                          sizeof (AAX_IString*)),
                         trackName, "Drums bus", "Get");
     }},

    // The plug-in assigns its own string to the host's, and the host calls every method of it.
    {"the plug-in's own string, read and written by the host",
     [] (Session& s)
     {
         MsvcString id (s.strings, "host text");
         id.probe();
         s.expectString ("GetMasterBypassParameter", s.plugin().GetMasterBypassParameter (id.get()), id,
                         "MasterBypassID", assignStringCall);
         s.expect<std::string> ("what the host got from the plug-in's string", id.probeReport(),
                                "Length 14, MaxLength 4294967294, Get \"MasterBypassID\", Set \"set by the host\", "
                                "operator=(const char*) \"assigned by the host\", "
                                "operator=(const AAX_IString&) \"copied from the host\" reading the host's Get");
     }},
};

// Reports an exception the case did not catch (an access violation above all) and ends the process
// with its code, without a debugger or an error box.
LONG WINAPI reportAndEnd (EXCEPTION_POINTERS* info)
{
    char line[128];
    const auto length = std::snprintf (line, sizeof (line), "  exception 0x%08lx at %p\n",
                                       info->ExceptionRecord->ExceptionCode, info->ExceptionRecord->ExceptionAddress);
    DWORD written = 0;
    WriteFile (GetStdHandle (STD_OUTPUT_HANDLE), line, static_cast<DWORD> (length), &written, nullptr);
    TerminateProcess (GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

DWORD runCase (const std::string& dllPath, const std::string& pluginPath, size_t number)
{
    SetErrorMode (SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter (reportAndEnd);
    std::setvbuf (stdout, nullptr, _IONBF, 0);

    try
    {
        Session session (dllPath, pluginPath);
        cases.at (number).run (session);
        std::printf ("  %d of %d checks right\n", session.checks - session.failures, session.checks);
        return session.failures == 0 ? casePassed : caseFailed;
    }
    catch (const std::exception& e)
    {
        std::printf ("  %s\n", e.what());
        return caseFailed;
    }
}

std::string quoted (const std::string& s) { return "\"" + s + "\""; }

int runEveryCase (const std::string& dllPath, const std::string& pluginPath)
{
    // Longer than any case takes, loading the plug-in included.
    constexpr DWORD caseTimeoutMs = 120000;

    char self[MAX_PATH];
    GetModuleFileNameA (nullptr, self, MAX_PATH);
    std::fflush (stdout);

    int passed = 0;
    for (size_t number = 0; number < cases.size(); ++number)
    {
        std::printf ("%s\n", cases[number].name);
        std::fflush (stdout);

        auto commandLine =
            quoted (self) + " " + quoted (dllPath) + " " + quoted (pluginPath) + " " + std::to_string (number);
        STARTUPINFOA startup{};
        startup.cb = sizeof (startup);
        PROCESS_INFORMATION child{};
        if (!CreateProcessA (self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child))
        {
            std::printf ("FAIL %s: cannot start the case's process\n", cases[number].name);
            continue;
        }

        DWORD status = caseFailed;
        if (WaitForSingleObject (child.hProcess, caseTimeoutMs) == WAIT_TIMEOUT)
        {
            TerminateProcess (child.hProcess, 1);
            WaitForSingleObject (child.hProcess, INFINITE);
            std::printf ("  no end after %lu s\n", caseTimeoutMs / 1000);
        }
        else
            GetExitCodeProcess (child.hProcess, &status);
        CloseHandle (child.hThread);
        CloseHandle (child.hProcess);

        if (status == casePassed)
            std::printf ("PASS %s\n", cases[number].name);
        else if (status == caseFailed)
            std::printf ("FAIL %s\n", cases[number].name);
        else if (status == EXCEPTION_ACCESS_VIOLATION)
            std::printf ("FAIL %s (access violation)\n", cases[number].name);
        else
            std::printf ("FAIL %s (its process ended early, with code 0x%08lx)\n", cases[number].name, status);
        passed += status == casePassed ? 1 : 0;
        std::fflush (stdout);
    }

    std::printf ("%d of %u cases passed\n", passed, static_cast<unsigned> (cases.size()));
    return passed == static_cast<int> (cases.size()) ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 3)
        return runEveryCase (argv[1], argv[2]);
    if (argc == 4)
        return static_cast<int> (runCase (argv[1], argv[2], std::strtoul (argv[3], nullptr, 10)));

    std::fprintf (stderr, "usage: %s HOST_STRINGS_DLL AAX_FILE [CASE_NUMBER]\n", argv[0]);
    return 2;
}
