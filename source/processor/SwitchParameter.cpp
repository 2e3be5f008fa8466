#include "processor/SwitchParameter.h"

#include "processor/NumberText.h"

SwitchParameter::SwitchParameter (const juce::ParameterID& identifier, const juce::String& parameterName,
                                  bool defaultValue)
    : juce::AudioParameterBool (identifier, parameterName, defaultValue)
{
}

// The framework's words first, as it compares them: translated, against the text in lower case.
float SwitchParameter::getValueForText (const juce::String& text) const
{
    const auto lowerCaseText = text.toLowerCase();

    for (const auto* word : {"on", "yes", "true"})
        if (lowerCaseText == juce::translate (word))
            return 1.0f;

    for (const auto* word : {"off", "no", "false"})
        if (lowerCaseText == juce::translate (word))
            return 0.0f;

    return readsAsNonZeroInteger (text) ? 1.0f : 0.0f;
}
