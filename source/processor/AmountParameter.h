#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The Bottom and Warm amounts: the framework's float parameter, except that a not-a-number from a
// host's automation or text entry is ignored and the amount keeps its last value. The framework's
// range cannot clamp a not-a-number, so one would otherwise sit in the amount, turn every output
// sample into not-a-number and be written into the next saved state.
class AmountParameter final : public juce::AudioParameterFloat
{
public:
    AmountParameter (const juce::ParameterID& identifier, const juce::String& parameterName);

private:
    void valueChanged (float newValue) override;
    float getValueForText (const juce::String& text) const override;

    std::atomic<float> lastNumber{0.0f};
};
