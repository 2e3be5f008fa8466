#include "processor/TarnovellAudioProcessor.h"

#include <cmath>

namespace
{
// Inputs this small carry no audible signal but would seed denormal tails in the filters.
constexpr double inputFlushThreshold = 1e-8;

// A NaN or infinity from the host would stay in the filter histories and envelopes until the next
// prepareToPlay, so it enters as silence like the tiny values do.
double sanitiseInput (double sample) noexcept
{
    return std::isfinite (sample) && std::abs (sample) >= inputFlushThreshold ? sample : 0.0;
}
} // namespace

void TarnovellAudioProcessor::prepareToPlay (double, int maximumExpectedSamplesPerBlock)
{
    engine->reset();
    doubleWorkBuffer.setSize (juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels()),
                              juce::jmax (1, maximumExpectedSamplesPerBlock));
}

void TarnovellAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = getTotalNumOutputChannels();
    const auto numSamples = buffer.getNumSamples();

    for (auto channel = numInputs; channel < numOutputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numSamples == 0 || buffer.getNumChannels() == 0)
        return;

    const auto stereoIn = numInputs >= 2 && buffer.getNumChannels() >= 2;
    const auto stereoOut = numOutputs >= 2 && buffer.getNumChannels() >= 2;

    const double* leftIn = buffer.getReadPointer (0);
    const double* rightIn = buffer.getReadPointer (stereoIn ? 1 : 0);
    double* leftOut = buffer.getWritePointer (0);
    double* rightOut = buffer.getWritePointer (stereoOut ? 1 : 0);
    const auto monoOutput = numInputs < 2;

    const auto sampleRate = getSampleRate();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto left = sanitiseInput (leftIn[i]);
        const auto right = sanitiseInput (rightIn[i]);

        engine->processSample (left, right, leftOut + i, rightOut + i, sampleRate,
                               static_cast<double> (bottomParam->get()),
                               static_cast<double> (warmParam->get()),
                               enableBottomParam->get(),
                               enableWarmParam->get(),
                               monoOutput);
    }
}

void TarnovellAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Reuses the memory sized in prepareToPlay; only a block larger than announced makes it grow.
    doubleWorkBuffer.makeCopyOf (buffer, true);

    processBlock (doubleWorkBuffer, midi);

    buffer.makeCopyOf (doubleWorkBuffer, true);
}
