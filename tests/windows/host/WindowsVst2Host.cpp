// A Windows console VST 2 host for the Windows build of the plug-in, run under Wine by the Linux
// test suite, which holds the expectations and the Linux build to compare with. It opens one
// instance and carries out the steps given, in order:
//
//   tarnovell-vst2-host PLUGIN.dll STEP...
//     identity                      prints the identity list, one "name<TAB>value" line each,
//                                   read from fresh instances
//     set-parameters A B C D        sets the four normalised parameter values
//     parameters                    prints "parameter<TAB>index<TAB>value" for each parameter
//     load-chunk FILE               restores the state from a bank chunk
//     save-chunk FILE               writes the bank chunk
//     save-program-chunk FILE       writes the program chunk
//     process RATE BLOCK IN OUT     processes a stereo file of doubles in double precision
//     editor READY_FILE CLOSE_FILE  opens the editor in a window of its own (see openEditor)
//
// Audio files hold 64-bit little-endian samples, the left channel's first, then the right's.
// Exit status 0 when every step succeeded, 1 with a message on stderr otherwise.

#include "LoadedVst2Plugin.h"
#include "Vst2IdentityDump.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::string readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary | std::ios::ate);
    std::string data (in ? static_cast<size_t> (in.tellg()) : 0, '\0');
    in.seekg (0);
    in.read (data.data(), static_cast<std::streamsize> (data.size()));

    if (!in)
        throw std::runtime_error ("cannot read " + path);

    return data;
}

void writeFile (const std::string& path, const std::string& data)
{
    std::ofstream out (path, std::ios::binary);
    out.write (data.data(), static_cast<std::streamsize> (data.size()));

    if (!out)
        throw std::runtime_error ("cannot write " + path);
}

bool fileExists (const std::string& path) { return GetFileAttributesA (path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void processFile (LoadedVst2Plugin& plugin, double sampleRate, int blockSize, const std::string& inPath,
                  const std::string& outPath)
{
    const auto bytes = readFile (inPath);
    const auto frames = bytes.size() / (2 * sizeof (double));

    if (frames == 0 || bytes.size() != frames * 2 * sizeof (double))
        throw std::runtime_error (inPath + " is not a stereo file of doubles");

    std::vector<std::vector<double>> signal (2, std::vector<double> (frames));
    std::memcpy (signal[0].data(), bytes.data(), frames * sizeof (double));
    std::memcpy (signal[1].data(), bytes.data() + frames * sizeof (double), frames * sizeof (double));

    if (plugin.dispatch (effSetProcessPrecision, 0, kVstProcessPrecision64) != 1)
        throw std::runtime_error ("the plug-in refuses double precision");

    plugin.resume (static_cast<float> (sampleRate), blockSize);
    plugin.process (signal, blockSize);

    std::string out (bytes.size(), '\0');
    std::memcpy (out.data(), signal[0].data(), frames * sizeof (double));
    std::memcpy (out.data() + frames * sizeof (double), signal[1].data(), frames * sizeof (double));
    writeFile (outPath, out);
}

// Runs the window's messages and the editor's idle calls for a while.
void pumpMessages (LoadedVst2Plugin& plugin, std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;

    do
    {
        MSG message;
        while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageA (&message);
        }

        plugin.dispatch (effEditIdle);
        Sleep (10);
    } while (std::chrono::steady_clock::now() < end);
}

// Opens the editor as a host does: a top-level window of the host's, the editor inside it through
// effEditOpen, the window sized to the editor's rectangle. Writes "WIDTH HEIGHT" of the editor to
// READY_FILE once it shows, keeps the window alive until CLOSE_FILE appears (at most two minutes),
// then closes the editor and checks that it took its window with it.
void openEditor (LoadedVst2Plugin& plugin, const std::string& readyFile, const std::string& closeFile)
{
    const auto instance = GetModuleHandleA (nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "TarnovellTestHostWindow";
    windowClass.hbrBackground = static_cast<HBRUSH> (GetStockObject (BLACK_BRUSH));
    RegisterClassA (&windowClass);

    auto* window = CreateWindowExA (0, windowClass.lpszClassName, "Tarnovell test host", WS_POPUP, 40, 40, 100, 100,
                                    nullptr, nullptr, instance, nullptr);

    if (window == nullptr)
        throw std::runtime_error ("cannot create the host window");

    if (plugin.dispatch (effEditOpen, 0, 0, window) == 0)
        throw std::runtime_error ("effEditOpen refused");

    ERect* rect = nullptr;
    plugin.dispatch (effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
        throw std::runtime_error ("effEditGetRect gave no rectangle");

    const auto width = rect->right - rect->left;
    const auto height = rect->bottom - rect->top;
    SetWindowPos (window, HWND_TOP, 40, 40, width, height, SWP_SHOWWINDOW);
    UpdateWindow (window);
    pumpMessages (plugin, std::chrono::milliseconds (200));

    if (GetWindow (window, GW_CHILD) == nullptr)
        throw std::runtime_error ("the editor put no window into the host's window");

    writeFile (readyFile, std::to_string (width) + " " + std::to_string (height) + "\n");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (2);
    while (!fileExists (closeFile))
    {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error ("nobody asked to close the editor");

        pumpMessages (plugin, std::chrono::milliseconds (100));

        // The framework passes its repaints to Windows on the display's vertical blank, which
        // Wine does not report; asking for a full repaint, as Windows does when a window is
        // uncovered, shows what the editor currently paints.
        RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }

    plugin.dispatch (effEditClose);
    pumpMessages (plugin, std::chrono::milliseconds (100));

    if (GetWindow (window, GW_CHILD) != nullptr)
        throw std::runtime_error ("the editor's window outlived effEditClose");

    DestroyWindow (window);
    std::printf ("editor closed\n");
}

std::string argumentAt (const std::vector<std::string>& arguments, size_t index)
{
    if (index >= arguments.size())
        throw std::runtime_error ("missing argument after " + arguments[index - 1]);

    return arguments[index];
}

void runSteps (const std::string& pluginPath, LoadedVst2Plugin& plugin, const std::vector<std::string>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& step = steps[i];

        if (step == "identity")
        {
            // Read from fresh instances of its own, whatever the steps before did.
            for (const auto& [name, value] : readVst2Identity (pluginPath))
                std::printf ("%s\t%s\n", name.c_str(), value.c_str());
        }
        else if (step == "set-parameters")
        {
            for (int p = 0; p < 4; ++p)
                plugin.setParameter (p, std::stof (argumentAt (steps, ++i)));
        }
        else if (step == "parameters")
        {
            for (int p = 0; p < plugin.effect().numParams; ++p)
                std::printf ("parameter\t%d\t%.9g\n", p, static_cast<double> (plugin.getParameter (p)));
        }
        else if (step == "load-chunk")
        {
            plugin.setChunk (readFile (argumentAt (steps, ++i)));
        }
        else if (step == "save-chunk" || step == "save-program-chunk")
        {
            writeFile (argumentAt (steps, ++i), plugin.chunk (step == "save-program-chunk"));
        }
        else if (step == "process")
        {
            const auto rate = std::stod (argumentAt (steps, ++i));
            const auto block = std::stoi (argumentAt (steps, ++i));
            const auto in = argumentAt (steps, ++i);
            processFile (plugin, rate, block, in, argumentAt (steps, ++i));
        }
        else if (step == "editor")
        {
            const auto ready = argumentAt (steps, ++i);
            openEditor (plugin, ready, argumentAt (steps, ++i));
        }
        else
        {
            throw std::runtime_error ("unknown step " + step);
        }

        std::fflush (stdout);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: tarnovell-vst2-host PLUGIN.dll STEP...\n");
        return 2;
    }

    const std::string pluginPath = argv[1];
    const std::vector<std::string> steps (argv + 2, argv + argc);

    try
    {
        LoadedVst2Plugin plugin (pluginPath);
        runSteps (pluginPath, plugin, steps);
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "tarnovell-vst2-host: %s\n", error.what());
        return 1;
    }

    return 0;
}
