#include "processor/TarnovellAudioProcessor.h"

#include "processor/NumberText.h"
#include "processor/StateTextScreen.h"

#include <cmath>

namespace
{
const juce::String stateTag{"MYPLUGINSETTINGS"};
constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!" read as a little-endian number
constexpr int stateHeaderSize = 8;

// Reads the block with the framework's framing rules (magic, positive length, text cut at the end
// of the data), after screening the text for what the framework's parser cannot read safely. The
// parser accepts an element whose start tag was cut off by the end of the data, which would apply
// half a setting; such a text is refused here.
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= stateHeaderSize || juce::ByteOrder::littleEndianInt (data) != stateMagic)
        return {};

    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return {};

    const auto text = screenStateText (static_cast<const char*> (data) + stateHeaderSize,
                                       static_cast<std::size_t> (juce::jmin (sizeInBytes - stateHeaderSize, length)));

    if (!text.has_value() || !text->trimEnd().endsWithChar ('>'))
        return {};

    return juce::parseXML (*text);
}

// The attribute as a number, or the fallback when it is missing or its text would overflow the
// framework's number reader (ignored like a missing attribute).
double numberAttribute (const juce::XmlElement& xml, const char* attribute, double fallback)
{
    if (!xml.hasAttribute (attribute))
        return fallback;

    return readDecimal (xml.getStringAttribute (attribute)).value_or (fallback);
}

void restoreSwitch (const juce::XmlElement& xml, const char* attribute, juce::AudioParameterBool& parameter)
{
    const auto current = parameter.get();
    const auto number = numberAttribute (xml, attribute, current ? 1.0 : 0.0);

    // A not-a-number compares unequal to 0.0, so "nan" reads as on.
    const auto wanted = number != 0.0;

    if (wanted != current)
        parameter = wanted;
}

void restoreAmount (const juce::XmlElement& xml, const char* attribute, juce::AudioParameterFloat& parameter)
{
    const auto number = static_cast<float> (numberAttribute (xml, attribute, static_cast<double> (parameter.get())));

    // Clamping cannot tame a not-a-number, so such an attribute is ignored like a missing one.
    if (std::isnan (number))
        return;

    // Notifies even when the value is unchanged, so hosts and the editor always hear of a restore.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (number));
}
} // namespace

void TarnovellAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement xml (stateTag);
    xml.setAttribute ("tnEnableBottom", enableBottomParam->get() ? 1 : 0);
    xml.setAttribute ("tnEnableWarm", enableWarmParam->get() ? 1 : 0);
    xml.setAttribute ("tnBottom", static_cast<double> (bottomParam->get()));
    xml.setAttribute ("tnWarm", static_cast<double> (warmParam->get()));

    destData.reset();
    copyXmlToBinary (xml, destData);
}

void TarnovellAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = parseStateBlock (data, sizeInBytes);

    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (stateTag))
        return;

    restoreSwitch (*xml, "tnEnableBottom", *enableBottomParam);
    restoreSwitch (*xml, "tnEnableWarm", *enableWarmParam);
    restoreAmount (*xml, "tnBottom", *bottomParam);
    restoreAmount (*xml, "tnWarm", *warmParam);
}
