#include "processor/SettingsFileScreen.h"

#include "processor/StateTextScreen.h"

#include <cstring>

namespace
{
constexpr MarkupLimits settingsLimits{maxSettingsFileBytes, maxSettingsMarkupCount};

bool isSafeValue (const juce::String& value)
{
    // The parser gives up on text that does not start with markup before it reads any element.
    if (!value.trimStart().startsWithChar ('<'))
        return true;

    const auto utf8 = value.toRawUTF8();
    return screenMarkupText (utf8, std::strlen (utf8), settingsLimits).has_value();
}

// The framework's base-64 form: the byte count, a dot, then six bits per digit from its own alphabet.
bool isWrittenBase64Block (const juce::String& value)
{
    if (value.isEmpty())
        return true;

    constexpr int maxCountDigits = 7;
    const auto dot = value.indexOfChar ('.');
    if (dot <= 0 || dot > maxCountDigits || !value.substring (0, dot).containsOnly ("0123456789"))
        return false;

    const auto digits = value.substring (dot + 1);
    const auto byteCount = static_cast<std::size_t> (value.substring (0, dot).getLargeIntValue());
    const auto digitsNeeded = (byteCount * 8 + 5) / 6;

    return static_cast<std::size_t> (digits.length()) == digitsNeeded &&
           digits.containsOnly (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
}
// The framework reads a value held as an element by writing that element on a single line, with no
// line ending (a null pointer); an element nested after text is then written with an indentation
// that hands the null pointer on to strlen, and the reader crashes. No file the Standalone writes
// mixes text and elements, and the parser drops text that is only white space.
bool mixesTextAndElements (const juce::XmlElement& element)
{
    auto hasText = false;
    auto hasElements = false;

    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            hasText = true;
        else if (mixesTextAndElements (*child))
            return true;
        else
            hasElements = true;
    }

    return hasText && hasElements;
}
} // namespace

bool isUsableSettingsText (const char* bytes, std::size_t size)
{
    if (size > maxSettingsFileBytes || std::memchr (bytes, 0, size) != nullptr)
        return false;

    const auto text = screenMarkupText (bytes, size, settingsLimits);
    if (!text.has_value())
        return false;

    const auto document = juce::parseXML (*text);
    if (document == nullptr || !document->hasTagName ("PROPERTIES") || mixesTextAndElements (*document))
        return false;

    // Each value as the framework's properties file reads it.
    for (auto* entry : document->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = entry->getStringAttribute ("name");
        const auto value =
            entry->getFirstChildElement() != nullptr
                ? entry->getFirstChildElement()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                : entry->getStringAttribute ("val");

        if (!isSafeValue (value) || (name == "filterState" && !isWrittenBase64Block (value)))
            return false;
    }

    return true;
}
