#include "processor/TarnovellAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
// Inputs this small carry no audible signal but would seed denormal tails in the filters.
constexpr double inputFlushThreshold = 1e-8;

// Far above any real signal, yet low enough that squares and their sums over the RMS window stay
// finite: a larger finite input would overflow there and leave the engine producing not-a-number.
constexpr double inputCeiling = 1e100;

// A NaN or infinity from the host would stay in the filter histories and envelopes until the next
// prepareToPlay, so it enters as silence like the tiny values do.
double sanitiseInput (double sample) noexcept
{
    if (!std::isfinite (sample) || std::abs (sample) < inputFlushThreshold)
        return 0.0;

    return std::clamp (sample, -inputCeiling, inputCeiling);
}

// The amounts refuse not-a-number, but one is stored for an instant before it is replaced; a sample
// that reads it then gets no lift.
double amountOf (const juce::AudioParameterFloat& amount) noexcept
{
    const auto value = amount.get();
    return std::isnan (value) ? 0.0 : static_cast<double> (value);
}
} // namespace

void TarnovellAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Holds the RMS window for this rate only. A higher rate that reaches processBlock without a new
    // prepareToPlay cannot allocate there: it keeps this room, so its window spans less than 0.4 s.
    engine->reset (sampleRate);
    doubleWorkBuffer.setSize (juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels()),
                              juce::jmax (1, maximumExpectedSamplesPerBlock));
    suspendProcessing (false);
}

// Between releaseResources and the next prepareToPlay a host should not process, but some do. The
// framework's VST 2 wrapper frees its channel lists when switched off and would crash on such a
// block; marked suspended, the processor has every wrapper answer it with silence instead.
void TarnovellAudioProcessor::releaseResources() { suspendProcessing (true); }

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

        engine->processSample (left, right, leftOut + i, rightOut + i, sampleRate, amountOf (*bottomParam),
                               amountOf (*warmParam), enableBottomParam->get(), enableWarmParam->get(), monoOutput);
    }
}

void TarnovellAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Reuses the memory sized in prepareToPlay; only a block larger than announced makes it grow.
    doubleWorkBuffer.makeCopyOf (buffer, true);

    processBlock (doubleWorkBuffer, midi);

    buffer.makeCopyOf (doubleWorkBuffer, true);
}
