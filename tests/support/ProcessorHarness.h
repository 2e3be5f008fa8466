/*
 * Builds a TarnovellAudioProcessor set up as a host would, and feeds it channel-major sample
 * vectors block by block. The file also supplies a repeatable test signal and a sample-type
 * converter. The constructor fixes the bus layout, rate and maximum block size, applies the four
 * parameters, and only then prepares the processor. After that, run may be called any number of
 * times, and the processor keeps its state between calls.
 */
#pragma once

#include "processor/TarnovellAudioProcessor.h"
#include "support/HarnessSettings.h"

#include <cmath>
#include <vector>

// Drives a processor the way a host does: layout, rate, preparation, then blocks of any size.
struct ProcessorHarness
{
    using Settings = HarnessSettings;

    explicit ProcessorHarness (int channels, double sampleRate = 48000.0, int maxBlock = 512,
                               Settings settings = Settings{})
    {
        // Any channel count other than 1 gets stereo, and the single input bus and the single
        // output bus get the same set.
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor.setBusesLayout (layout);
        processor.setRateAndBufferSizeDetails (sampleRate, maxBlock);
        // The settings are in place before prepareToPlay runs.
        apply (settings);
        processor.prepareToPlay (sampleRate, maxBlock);
    }

    void apply (const Settings& s)
    {
        // The switches go in as normalised 0 or 1. The bottom and warm values are passed on
        // unchanged, so they must already be normalised values between 0 and 1.
        processor.enableBottomParam->setValueNotifyingHost (s.enableBottom ? 1.0f : 0.0f);
        processor.enableWarmParam->setValueNotifyingHost (s.enableWarm ? 1.0f : 0.0f);
        processor.bottomParam->setValueNotifyingHost (s.bottom);
        processor.warmParam->setValueNotifyingHost (s.warm);
    }

    // Processes `signal` (channel-major) in blocks of `blockSize` and returns the output.
    template <typename Sample>
    std::vector<std::vector<Sample>> run (std::vector<std::vector<Sample>> signal, int blockSize)
    {
        const auto channels = static_cast<int> (signal.size());
        // The first channel sets the length, and every other channel must be at least that long.
        const auto length = static_cast<int> (signal[0].size());
        juce::MidiBuffer midi;

        // With a length of 1000 and a blockSize of 512, this gives blocks of 512 and 488 samples.
        for (int start = 0; start < length; start += blockSize)
        {
            const auto count = std::min (blockSize, length - start);
            std::vector<Sample*> pointers;
            for (auto& channel : signal)
                pointers.push_back (channel.data() + start);
            // The buffer points into signal itself, so the processor overwrites the input in
            // place. Because signal was taken by value, the caller's vectors stay untouched.
            juce::AudioBuffer<Sample> block (pointers.data(), channels, count);
            processor.processBlock (block, midi);
        }

        return signal;
    }

    TarnovellAudioProcessor processor;
};

// Bass, a kick-like burst and noise: enough to move every band, envelope and the RMS window.
inline std::vector<std::vector<double>> testSignal (int channels, int length, double sampleRate = 48000.0)
{
    std::vector<std::vector<double>> signal (static_cast<size_t> (channels),
                                             std::vector<double> (static_cast<size_t> (length)));
    // The fixed seed repeats the noise on every call with the same arguments. Noise is drawn per
    // channel within each sample, so changing the channel count changes each channel's noise.
    juce::Random random (42);

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        // The burst repeats every 12000 samples and sounds for the first 2400 of them, falling by
        // a factor of e every 500 samples; at i = 500 it is about 0.37.
        const auto kick = (i % 12000 < 2400) ? std::exp (-(i % 12000) / 500.0) *
                                                   std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t)
                                             : 0.0;

        for (int c = 0; c < channels; ++c)
        {
            // Each channel's tone is 10 Hz above the one before it: 70 Hz, then 80 Hz.
            const auto bass = 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * (70.0 + 10.0 * c) * t);
            const auto noise = 0.05 * (random.nextDouble() * 2.0 - 1.0);
            signal[static_cast<size_t> (c)][static_cast<size_t> (i)] = bass + 0.6 * kick + noise;
        }
    }

    return signal;
}

// Each sample is converted as To's construction from From does, so a double becomes the nearest
// float.
template <typename To, typename From>
std::vector<std::vector<To>> convert (const std::vector<std::vector<From>>& signal)
{
    std::vector<std::vector<To>> result;
    for (const auto& channel : signal)
        result.emplace_back (channel.begin(), channel.end());
    return result;
}
