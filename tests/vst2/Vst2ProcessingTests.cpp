// Audio through the VST 2 binding must be exactly what the processor makes when driven directly,
// in both precisions, across blocks; a bypassed plug-in hands the input back.

#include "LoadedVst2Plugin.h"
#include "processor/TarnovellAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const std::string pluginPath = TARNOVELL_VST2_PLUGIN;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int signalLength = 5 * blockSize + 137; // ends on a short block

// Both effects on, away from their defaults, so a parameter lost on the way shows.
constexpr float parameterValues[] = {1.0f, 1.0f, 0.6f, 0.4f};

template <typename Sample> using Signal = std::vector<std::vector<Sample>>;

// Low tones that differ per side, a decaying burst and a little noise.
template <typename Sample> Signal<Sample> makeTestSignal()
{
    Signal<Sample> signal (2, std::vector<Sample> (signalLength));
    juce::Random random (7);

    for (int i = 0; i < signalLength; ++i)
    {
        const auto t = i / sampleRate;
        const auto burst = std::exp (-(i % 4000) / 600.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 50.0 * t);

        for (size_t c = 0; c < 2; ++c)
        {
            const auto tone =
                0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * (60.0 + 25.0 * static_cast<double> (c)) * t);
            const auto noise = 0.02 * (random.nextDouble() * 2.0 - 1.0);
            signal[c][static_cast<size_t> (i)] = static_cast<Sample> (tone + 0.5 * burst + noise);
        }
    }

    return signal;
}

template <typename Sample> Signal<Sample> processDirectly (Signal<Sample> signal)
{
    TarnovellAudioProcessor processor;
    processor.setProcessingPrecision (std::is_same_v<Sample, double> ? juce::AudioProcessor::doublePrecision
                                                                     : juce::AudioProcessor::singlePrecision);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);

    for (int i = 0; i < 4; ++i)
        processor.getParameters()[i]->setValueNotifyingHost (parameterValues[i]);

    processor.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < signalLength; start += blockSize)
    {
        Sample* channels[] = {signal[0].data() + start, signal[1].data() + start};
        juce::AudioBuffer<Sample> block (channels, 2, std::min (blockSize, signalLength - start));
        processor.processBlock (block, midi);
    }

    return signal;
}

template <typename Sample> Signal<Sample> processThroughPlugin (Signal<Sample> signal, bool bypassed = false)
{
    LoadedVst2Plugin plugin (pluginPath);

    if (std::is_same_v<Sample, double>)
    {
        EXPECT_EQ (plugin.dispatch (effSetProcessPrecision, 0, kVstProcessPrecision64), 1);
    }

    for (int i = 0; i < 4; ++i)
        plugin.setParameter (i, parameterValues[i]);

    plugin.dispatch (effSetBypass, 0, bypassed ? 1 : 0);
    plugin.resume (static_cast<float> (sampleRate), blockSize);
    plugin.process (signal, blockSize);
    return signal;
}
} // namespace

TEST (Vst2Processing, FloatBlocksMatchTheProcessorDrivenDirectly)
{
    const auto input = makeTestSignal<float>();
    EXPECT_EQ (processThroughPlugin (input), processDirectly (input));
}

TEST (Vst2Processing, DoubleBlocksMatchTheProcessorDrivenDirectly)
{
    const auto input = makeTestSignal<double>();
    EXPECT_EQ (processThroughPlugin (input), processDirectly (input));
}

TEST (Vst2Processing, BypassedBlocksCarryTheInputUnchanged)
{
    const auto input = makeTestSignal<float>();
    EXPECT_EQ (processThroughPlugin (input, true), input);

    const auto doubleInput = makeTestSignal<double>();
    EXPECT_EQ (processThroughPlugin (doubleInput, true), doubleInput);
}

// Some hosts go on calling the process functions after switching a plug-in off. The framework's
// wrapper has freed its channel lists by then and crashed on the next block; now such blocks come
// out silent, and once switched on again the plug-in sounds as a freshly switched-on one does.
TEST (Vst2Processing, BlocksAfterSwitchingOffAreSilentUntilSwitchedOnAgain)
{
    LoadedVst2Plugin plugin (pluginPath);
    plugin.resume (static_cast<float> (sampleRate), blockSize);
    auto before = makeTestSignal<float>();
    plugin.process (before, blockSize);

    plugin.dispatch (effMainsChanged, 0, 0);
    auto floats = makeTestSignal<float>();
    auto doubles = makeTestSignal<double>();
    plugin.process (floats, blockSize);
    plugin.process (doubles, blockSize);
    EXPECT_EQ (floats, Signal<float> (2, std::vector<float> (signalLength, 0.0f)));
    EXPECT_EQ (doubles, Signal<double> (2, std::vector<double> (signalLength, 0.0)));

    LoadedVst2Plugin fresh (pluginPath);
    fresh.resume (static_cast<float> (sampleRate), blockSize);
    plugin.resume (static_cast<float> (sampleRate), blockSize);
    auto again = makeTestSignal<float>();
    auto expected = makeTestSignal<float>();
    plugin.process (again, blockSize);
    fresh.process (expected, blockSize);
    EXPECT_EQ (again, expected);
    EXPECT_NE (again, Signal<float> (2, std::vector<float> (signalLength, 0.0f)));
}
