// Audio through the native process callback: mono and stereo blocks of several sizes give what the
// processor driven directly gives, bit for bit; with the master bypass on, the input comes out.

#include "AaxTestSupport.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Sizes a native host uses (up to 1024), and odd ones, so that block edges fall everywhere.
const std::vector<int> blockSizes{1024, 1, 64, 333, 512, 7, 1000};

const HarnessSettings settings{true, true, 0.6f, 0.4f};

void applyThroughHost (AaxPluginInstance& instance, const HarnessSettings& s)
{
    instance.setParameter ("tnEnableBottom", s.enableBottom ? 1.0 : 0.0);
    instance.setParameter ("tnEnableWarm", s.enableWarm ? 1.0 : 0.0);
    instance.setParameter ("tnBottom", static_cast<double> (s.bottom));
    instance.setParameter ("tnWarm", static_cast<double> (s.warm));
}

// The processor on its own, prepared as the wrapper prepares it (the largest native block), fed
// the same blocks in single precision, the only precision AAX's native callback carries.
std::vector<std::vector<float>> processDirectly (std::vector<std::vector<float>> signal)
{
    const auto channels = static_cast<int> (signal.size());
    ProcessorHarness harness (channels, 48000.0, 1024, settings);
    juce::MidiBuffer midi;
    const auto length = signal[0].size();

    for (size_t start = 0, block = 0; start < length; ++block)
    {
        const auto count = std::min (static_cast<size_t> (blockSizes[block % blockSizes.size()]), length - start);
        std::vector<float*> pointers;
        for (auto& channel : signal)
            pointers.push_back (channel.data() + start);

        juce::AudioBuffer<float> buffer (pointers.data(), channels, static_cast<int> (count));
        harness.processor.processBlock (buffer, midi);
        start += count;
    }

    return signal;
}

size_t differingSamples (const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b)
{
    size_t differing = 0;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            differing += a[c][i] != b[c][i] ? 1 : 0;
    return differing;
}
} // namespace

TEST (AaxProcessing, MonoAndStereoBlocksEqualTheProcessorDrivenDirectly)
{
    for (const auto channels : {1, 2})
    {
        const auto input = convert<float> (testSignal (channels, 48000));
        auto throughHost = input;

        const auto instance = aaxInstance (channels);
        applyThroughHost (*instance, settings);
        instance->process (throughHost, blockSizes);

        const auto direct = processDirectly (input);
        EXPECT_EQ (differingSamples (throughHost, direct), 0u) << channels << " channel(s)";
        EXPECT_GT (differingSamples (throughHost, input), input[0].size() / 2) << channels << " channel(s): processed";
    }
}

TEST (AaxProcessing, MasterBypassPassesTheInputThroughFromTheNextBlock)
{
    const auto input = convert<float> (testSignal (2, 24000));
    const auto instance = aaxInstance (2);
    applyThroughHost (*instance, settings);

    auto firstPart = input, bypassedPart = input, lastPart = input;
    instance->process (firstPart, {512});

    instance->setParameter (masterBypassId, 1.0);
    instance->process (bypassedPart, {512});

    instance->setParameter (masterBypassId, 0.0);
    instance->process (lastPart, {512});

    EXPECT_GT (differingSamples (firstPart, input), input[0].size() / 2) << "before the bypass";
    EXPECT_EQ (differingSamples (bypassedPart, input), 0u) << "bypassed";
    EXPECT_GT (differingSamples (lastPart, input), input[0].size() / 2) << "after the bypass";
}
