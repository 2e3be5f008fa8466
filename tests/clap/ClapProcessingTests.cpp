// Audio through the CLAP plug-in, with parameter events inside the blocks, must be exactly what the
// processor makes when driven directly with the same changes.

#include "TarnovellClap.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
template <typename Sample> using Signal = std::vector<std::vector<Sample>>;

constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 512;
constexpr int signalLength = 5 * blockSize + 137; // ends on a short block

struct Change
{
    size_t block;
    uint32_t time; // within the block
    int parameter; // index: EnableBottom, EnableWarm, Bottom, Warm
    float value;   // normalised, as hosts send it
};

// Every parameter moves, at the start, middle and last sample of blocks, once twice in one block.
const Change changes[]{
    {0, 0, 2, 0.6f},      // Bottom from the first sample
    {1, 100, 3, 0.4f},    // Warm's amount, then its switch, mid-block
    {1, 300, 1, 1.0f},    //
    {2, 511, 2, 0.1234f}, // on the last sample; lands on the 0.001 grid
    {3, 17, 0, 0.3f},     // EnableBottom below one half: off
    {4, 0, 3, 0.9f},      // Warm twice in one block: the later value wins
    {4, 250, 3, 0.2f},    //
};

// The wrapper applies a block's events before processing the block (it does not split blocks at
// events), as the other formats' wrappers do; the processor driven directly gets the same.
template <typename Sample> Signal<Sample> processDirectly (Signal<Sample> signal)
{
    TarnovellAudioProcessor processor;
    processor.setProcessingPrecision (std::is_same_v<Sample, double> ? juce::AudioProcessor::doublePrecision
                                                                     : juce::AudioProcessor::singlePrecision);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;

    for (size_t block = 0, start = 0; start < signal[0].size(); ++block, start += blockSize)
    {
        for (const auto& change : changes)
            if (change.block == block)
                processor.getParameters()[change.parameter]->setValue (change.value);

        Sample* channels[] = {signal[0].data() + start, signal[1].data() + start};
        juce::AudioBuffer<Sample> buffer (channels, 2,
                                          static_cast<int> (std::min<size_t> (blockSize, signal[0].size() - start)));
        processor.processBlock (buffer, midi);
    }

    return signal;
}

template <typename Sample> Signal<Sample> processThroughPlugin (Signal<Sample> signal, LoadedClapPlugin& plugin)
{
    const auto parameters = plugin.parameters();
    std::vector<std::vector<ParameterEvent>> events (signal[0].size() / blockSize + 1);

    for (const auto& change : changes)
        events[change.block].push_back (
            {change.time, parameters[static_cast<size_t> (change.parameter)].id, static_cast<double> (change.value)});

    plugin.activate (sampleRate, blockSize);
    plugin.process (signal, blockSize, events);
    return signal;
}

template <typename Sample> void expectPluginMatchesProcessor()
{
    const auto input = convert<Sample> (testSignal (2, signalLength));
    LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);

    const auto output = processThroughPlugin (input, plugin);
    EXPECT_EQ (output, processDirectly (input));
    EXPECT_NE (output, input);

    // The host sees the values the last events left, snapped as the parameters snap them.
    const auto parameters = plugin.parameters();
    const double expected[]{0.3, 1.0, 0.123, 0.2};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.parameterValue (parameters[i].id)),
                         static_cast<float> (expected[i]))
            << parameters[i].name;
}
} // namespace

TEST (ClapProcessing, FloatBlocksWithParameterEventsMatchTheProcessorDrivenDirectly)
{
    expectPluginMatchesProcessor<float>();
}

TEST (ClapProcessing, DoubleBlocksWithParameterEventsMatchTheProcessorDrivenDirectly)
{
    expectPluginMatchesProcessor<double>();
}
