#pragma once

#include "processor/TarnovellAudioProcessor.h"

// Plays host to one processor offline: the bus layout, rate and preparation a host sets up, then
// the same processBlock calls, in single or double precision.
class OfflineRenderer
{
public:
    OfflineRenderer (TarnovellAudioProcessor& processor, int numChannels, double sampleRate, int blockSize,
                     bool singlePrecision);

    // Processes one block in place; it holds at most blockSize samples.
    void process (juce::AudioBuffer<float>& block);

private:
    TarnovellAudioProcessor& processor;
    bool singlePrecision;
    juce::AudioBuffer<double> doubleBlock;
    juce::MidiBuffer midi;
};
