#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The EnableBottom and EnableWarm switches: the framework's bool parameter, except that text which
// is not one of its words is read as "any integer other than 0 is on" from the digits themselves.
// The framework reads the integer first, and its reading wraps on long digit strings (a multiple of
// 2^32 reads as 0) and negates the most negative int, which is undefined.
class SwitchParameter final : public juce::AudioParameterBool
{
public:
    SwitchParameter (const juce::ParameterID& identifier, const juce::String& parameterName, bool defaultValue);

private:
    float getValueForText (const juce::String& text) const override;
};
