// Our interface layer driving plug-ins that were built with other people's VST 2 headers (Debian's
// zam-plugins and lsp-plugins-vst). Names, channel counts, identifiers and parameters read through
// our layer must be what those plug-ins publish (the values Qtractor's scanner reports for them),
// and a parameter set through it must change the sound by the amount its display text promises.

#include "LoadedVst2Plugin.h"

#include <gtest/gtest.h>

#include <cmath>

// The plug-ins built by others keep memory they never free when the process ends, and they unload
// helper libraries of their own, so the leaks cannot even be told apart by library name. Leak
// checking is left out of this program; our own plug-in and host code are checked for leaks
// through vst2_host_tests.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
#endif

namespace
{
struct ForeignPlugin
{
    const char* path;
    const char* name;
    const char* vendor;
    VstInt32 inputs, outputs, parameters, uniqueId;
    std::vector<std::string> firstParameterNames;
    int gainParameter;
    const char* gainDisplayAtTop;
    double gainAtTop;
};

const ForeignPlugin foreignPlugins[]{
    {"/usr/lib/vst/ZamComp-vst.so",
     "ZamComp",
     "Damien Zammit",
     2,
     1,
     8,
     0x5a434d50, // 'ZCMP'
     {"Attack", "Release", "Knee", "Ratio", "Threshold", "Makeup"},
     5,
     "30.000000",
     std::pow (10.0, 30.0 / 20.0)},
    {"/usr/lib/vst/lsp-plugins/compressor-stereo.so",
     "Compressor Stereo",
     "LSP VST",
     2,
     2,
     35,
     0x756e7363, // 'unsc'
     {"bypass", "g_in", "g_out", "pause", "clear"},
     2,
     "60.00",
     1000.0},
};

constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 512;
constexpr double toneLevel = 0.01;
constexpr double toneHz = 400.0;
constexpr double pi = 3.14159265358979323846;

double settledPeak (const std::vector<float>& samples)
{
    double peak = 0.0;
    for (auto i = samples.size() * 3 / 4; i < samples.size(); ++i)
        peak = std::max (peak, static_cast<double> (std::abs (samples[i])));
    return peak;
}
} // namespace

TEST (Vst2LayerCrossCheck, ForeignPluginsReadThroughOurLayerAsTheyPublishThemselves)
{
    for (const auto& expected : foreignPlugins)
    {
        SCOPED_TRACE (expected.path);
        LoadedVst2Plugin plugin (expected.path);
        const auto& effect = plugin.effect();

        EXPECT_EQ (effect.magic, 0x56737450);
        EXPECT_EQ (effect.uniqueID, expected.uniqueId);
        EXPECT_EQ (effect.numInputs, expected.inputs);
        EXPECT_EQ (effect.numOutputs, expected.outputs);
        EXPECT_EQ (effect.numParams, expected.parameters);
        EXPECT_EQ (plugin.text (effGetEffectName), expected.name);
        EXPECT_EQ (plugin.text (effGetVendorString), expected.vendor);
        EXPECT_EQ (plugin.dispatch (effGetVstVersion), 2400);

        for (size_t i = 0; i < expected.firstParameterNames.size(); ++i)
            EXPECT_EQ (plugin.parameterName (static_cast<int> (i)), expected.firstParameterNames[i]);
    }
}

TEST (Vst2LayerCrossCheck, AGainSetThroughOurLayerChangesTheirOutputByWhatItShows)
{
    for (const auto& expected : foreignPlugins)
    {
        SCOPED_TRACE (expected.path);
        LoadedVst2Plugin plugin (expected.path);

        plugin.setParameter (expected.gainParameter, 1.0f);
        EXPECT_EQ (plugin.getParameter (expected.gainParameter), 1.0f);
        EXPECT_EQ (plugin.parameterDisplay (expected.gainParameter), expected.gainDisplayAtTop);

        // A quiet tone on every input stays far below any compressor threshold.
        const auto channels = static_cast<size_t> (std::max (plugin.effect().numInputs, plugin.effect().numOutputs));
        std::vector<std::vector<float>> signal (channels, std::vector<float> (static_cast<size_t> (sampleRate)));
        for (auto& channel : signal)
            for (size_t i = 0; i < channel.size(); ++i)
                channel[i] = static_cast<float> (toneLevel * std::sin (2.0 * pi * toneHz * static_cast<double> (i) /
                                                                       static_cast<double> (sampleRate)));

        plugin.resume (sampleRate, blockSize);
        plugin.process (signal, blockSize);

        EXPECT_NEAR (settledPeak (signal[0]) / toneLevel, expected.gainAtTop, expected.gainAtTop * 0.01);
    }
}
