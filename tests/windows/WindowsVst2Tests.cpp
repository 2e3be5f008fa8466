// The Windows VST 2 plug-in under Wine, through our Windows console host, against the Linux build of
// the same sources loaded in this process: the same identity, the same audio in double precision,
// and state chunks that cross between the two builds byte for byte.

#include "LoadedVst2Plugin.h"
#include "Vst2IdentityDump.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace
{
const std::string linuxPlugin = TARNOVELL_VST2_PLUGIN;
const juce::File windowsPlugin (TARNOVELL_WINDOWS_VST2_PLUGIN);
const juce::File windowsHost (TARNOVELL_WINDOWS_VST2_HOST);

// Wine reaches the Linux file system through drive Z:.
juce::String windowsPath (const juce::File& file) { return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\'); }

struct HostRun
{
    int exitCode = -1;
    juce::String output;
};

// Each Wine run would otherwise start a Wine server and Wine's background services of its own,
// which inherit the run's output pipe and keep it open until the server lingers out. One server for
// the whole program, with its services started by a first run whose output goes nowhere, makes
// every later run take about a second.
class WineServer : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_NE (std::getenv ("WINEPREFIX"), nullptr) << "run through ctest, which sets the build's own Wine prefix";
        ASSERT_TRUE (runQuietly ({TARNOVELL_WINESERVER, "-p30"})) << "cannot start " << TARNOVELL_WINESERVER;
        ASSERT_TRUE (runQuietly ({TARNOVELL_WINE64, "cmd.exe", "/c", "exit"})) << "cannot run " << TARNOVELL_WINE64;
    }

    void TearDown() override { runQuietly ({TARNOVELL_WINESERVER, "-k"}); }

private:
    static bool runQuietly (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        return process.start (command, 0) && process.waitForProcessToFinish (120000);
    }
};

[[maybe_unused]] auto* const wineServer = ::testing::AddGlobalTestEnvironment (new WineServer);

// One run of the Windows host on the Windows plug-in; files in the steps are given as windowsPath.
HostRun runWindowsHost (const juce::StringArray& steps)
{
    juce::StringArray command{TARNOVELL_WINE64, windowsHost.getFullPathName(), windowsPath (windowsPlugin)};
    command.addArray (steps);

    juce::ChildProcess host;
    HostRun run;

    if (!host.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;

    run.output = host.readAllProcessOutput();
    host.waitForProcessToFinish (60000);
    run.exitCode = static_cast<int> (host.getExitCode());
    return run;
}

// A folder for the files that pass between the two builds, removed after each test.
class WindowsVst2 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (windowsPlugin.existsAsFile()) << windowsPlugin.getFullPathName() << ": run make windows";
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    static std::string bytesOf (const juce::File& f)
    {
        juce::MemoryBlock block;
        f.loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    }

    static void write (const juce::File& f, const std::string& bytes)
    {
        f.replaceWithData (bytes.data(), bytes.size());
    }

    const juce::File folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarnovell-wine", "");
};

// The "parameter<TAB>index<TAB>value" lines of a host run.
std::vector<float> printedParameters (const juce::String& output)
{
    std::vector<float> values;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("parameter\t"))
            values.push_back (juce::StringArray::fromTokens (line, "\t", "")[2].getFloatValue());

    return values;
}

Vst2IdentityDump printedIdentity (const juce::String& output)
{
    Vst2IdentityDump dump;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.containsChar ('\t'))
            dump.emplace_back (line.upToFirstOccurrenceOf ("\t", false, false).toStdString(),
                               line.fromFirstOccurrenceOf ("\t", false, false).toStdString());

    return dump;
}

std::string number (long long value) { return std::to_string (value); }
} // namespace

TEST_F (WindowsVst2, IdentityIsThePublishedOneAndTheLinuxBuilds)
{
    const auto run = runWindowsHost ({"identity"});
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto windows = printedIdentity (run.output);
    const std::map<std::string, std::string> seen (windows.begin(), windows.end());

    // The values a host shows or files the plug-in under, written out here.
    const std::pair<std::string, std::string> published[]{
        {"magic", number (0x56737450)},    // 'VstP'
        {"uniqueID", number (0x54726e76)}, // 'Trnv'
        {"version", number (0x10000)},
        {"numInputs", "2"},
        {"numOutputs", "2"},
        {"numParams", "4"},
        {"flags", number (0x1231)},
        {"effGetEffectName", "Tarnovell"},
        {"effGetProductString", "Tarnovell"},
        {"effGetVendorString", "VELOR-AUDIO"},
        {"opcode 35", "4"}, // effGetPlugCategory: mastering
        {"canDo bypass", "1"},
        {"canDo receiveVstMidiEvent", "-1"},
        {"canDo offline", "0"},
        {"parameter 0 name", "EnableBottom"},
        {"parameter 1 name", "EnableWarm"},
        {"parameter 2 name", "Bottom"},
        {"parameter 3 name", "Warm"},
        {"host answering version 0", "no plug-in"},
    };

    for (const auto& [name, value] : published)
        EXPECT_EQ (seen.count (name) == 1 ? seen.at (name) : "(missing)", value) << name;

    // Everything else, line for line: the Linux build's identity is held to the full table by the
    // Linux tests.
    EXPECT_EQ (windows, readVst2Identity (linuxPlugin));
}

TEST_F (WindowsVst2, DoublePrecisionAudioIsTheLinuxProcessorsWithin1em12)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    constexpr int length = 20 * blockSize + 77; // ends on a short block

    const HarnessSettings settings; // both effects on, amounts away from their defaults
    const auto input = testSignal (2, length, sampleRate);
    ProcessorHarness linuxProcessor (2, sampleRate, blockSize, settings);
    const auto expected = linuxProcessor.run (input, blockSize);

    std::string inBytes;
    for (const auto& channel : input)
        inBytes.append (reinterpret_cast<const char*> (channel.data()), channel.size() * sizeof (double));
    write (file ("in.raw"), inBytes);

    const auto run = runWindowsHost (
        {"set-parameters", settings.enableBottom ? "1" : "0", settings.enableWarm ? "1" : "0",
         juce::String (settings.bottom), juce::String (settings.warm), "process", juce::String (sampleRate),
         juce::String (blockSize), windowsPath (file ("in.raw")), windowsPath (file ("out.raw"))});
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto outBytes = bytesOf (file ("out.raw"));
    ASSERT_EQ (outBytes.size(), inBytes.size());

    double largestDifference = 0.0, largestChange = 0.0;

    for (size_t c = 0; c < 2; ++c)
    {
        for (size_t i = 0; i < static_cast<size_t> (length); ++i)
        {
            double sample;
            std::memcpy (&sample, outBytes.data() + (c * static_cast<size_t> (length) + i) * sizeof (double),
                         sizeof (double));
            largestDifference = std::max (largestDifference, std::abs (sample - expected[c][i]));
            largestChange = std::max (largestChange, std::abs (sample - input[c][i]));
        }
    }

    std::cout << "largest difference from the Linux processor: " << largestDifference << "\n";
    EXPECT_LE (largestDifference, 1e-12);
    EXPECT_GT (largestChange, 0.01) << "the plug-in should have changed the signal";
}

TEST_F (WindowsVst2, ChunksCrossBetweenTheLinuxAndWindowsBuildsByteForByte)
{
    // Linux to Windows: the Windows build restores the Linux chunk and saves it back unchanged.
    {
        LoadedVst2Plugin linuxBuild (linuxPlugin);
        const std::vector<float> values{0.0f, 1.0f, 0.25f, 0.75f};
        for (int i = 0; i < 4; ++i)
            linuxBuild.setParameter (i, values[static_cast<size_t> (i)]);

        const auto linuxChunk = linuxBuild.chunk();
        write (file ("from-linux.bin"), linuxChunk);

        const auto run = runWindowsHost ({"load-chunk", windowsPath (file ("from-linux.bin")), "parameters",
                                          "save-chunk", windowsPath (file ("bank.bin")), "save-program-chunk",
                                          windowsPath (file ("program.bin"))});
        ASSERT_EQ (run.exitCode, 0) << run.output;

        std::vector<float> linuxValues;
        for (int i = 0; i < 4; ++i)
            linuxValues.push_back (linuxBuild.getParameter (i));

        EXPECT_EQ (printedParameters (run.output), linuxValues);
        EXPECT_EQ (bytesOf (file ("bank.bin")), linuxChunk);
        EXPECT_EQ (bytesOf (file ("program.bin")), linuxChunk);
    }

    // Windows to Linux: the Linux build restores the Windows chunk and saves it back unchanged.
    {
        const auto run = runWindowsHost ({"set-parameters", "1", "0", "0.6", "0.125", "parameters", "save-chunk",
                                          windowsPath (file ("from-windows.bin"))});
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto windowsValues = printedParameters (run.output);
        const std::vector<float> setValues{1.0f, 0.0f, 0.6f, 0.125f};
        ASSERT_EQ (windowsValues.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (windowsValues[i], setValues[i], 1e-6) << "parameter " << i;

        const auto windowsChunk = bytesOf (file ("from-windows.bin"));
        ASSERT_GT (windowsChunk.size(), 8u);

        LoadedVst2Plugin linuxBuild (linuxPlugin);
        linuxBuild.setChunk (windowsChunk);

        std::vector<float> linuxValues;
        for (int i = 0; i < 4; ++i)
            linuxValues.push_back (linuxBuild.getParameter (i));

        EXPECT_EQ (linuxValues, windowsValues);
        EXPECT_EQ (linuxBuild.chunk(), windowsChunk);
        EXPECT_EQ (linuxBuild.chunk (true), windowsChunk);
    }
}
