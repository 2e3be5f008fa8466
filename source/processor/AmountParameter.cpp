#include "processor/AmountParameter.h"

#include "processor/NumberText.h"

#include <cmath>

AmountParameter::AmountParameter (const juce::ParameterID& identifier, const juce::String& parameterName)
    // The short constructor fixes two-decimal display text; the finer 0.001 grid is set afterwards
    // so the value moves in thousandths while hosts still see two decimals.
    : juce::AudioParameterFloat (identifier, parameterName, 0.0f, 1.0f, 0.0f)
{
    range = juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f);
    lastNumber = get();
}

// The framework has stored the value by the time it reports it, so a not-a-number is replaced at
// once by the last number, through the same setter.
void AmountParameter::valueChanged (float newValue)
{
    if (std::isnan (newValue))
        static_cast<juce::AudioProcessorParameter&> (*this).setValue (convertTo0to1 (lastNumber));
    else
        lastNumber = newValue;
}

// The framework's own reading of the text, except that "nan", and an exponent too long for the
// framework's reader, keep the current value, so the host is not told of a not-a-number either.
float AmountParameter::getValueForText (const juce::String& text) const
{
    const auto number = readDecimal (text);
    return convertTo0to1 (number.has_value() && !std::isnan (*number) ? static_cast<float> (*number) : get());
}
