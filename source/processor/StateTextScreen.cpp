/*
 * Screens a byte text before the framework's XML parser sees it. screenMarkupText cuts the text at
 * the first zero byte and refuses it when it is over the byte bound or not well-formed UTF-8. It
 * then walks the markup after any leading XML declaration: each "<" is counted, "<!" and "<?" are
 * refused, and an "&" passes only when referenceLength reads a predefined entity or a character
 * reference. An accepted text is returned as a juce::String built from exactly those bytes.
 * screenStateText applies the state bounds, and other callers pass their own MarkupLimits.
 */
#include "processor/StateTextScreen.h"

#include "processor/WellFormedUtf8.h"

#include <algorithm>
#include <string_view>

namespace
{
// Refuses 0, anything above U+10FFFF, and the surrogate halves 0xD800 to 0xDFFF.
bool isCharacter (long codePoint)
{
    return codePoint > 0 && codePoint <= 0x10ffff && !(codePoint >= 0xd800 && codePoint <= 0xdfff);
}

// Length of the reference that starts after an ampersand, up to and including its semicolon, or 0
// when it is not one the parser reads within the text.
std::size_t referenceLength (std::string_view rest)
{
    // Named entities match case-sensitively and must include their semicolon. "amp;" gives 4, so
    // the caller lands on the semicolon and its loop's increment steps past it.
    for (const std::string_view name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        if (rest.substr (0, name.size()) == name)
            return name.size();

    if (rest.empty() || rest[0] != '#')
        return 0;

    // Only a lower-case "x" marks hex. In "&#X41;" the "X" is no decimal digit, so no digits are
    // read and the reference is refused.
    const auto hex = rest.size() > 1 && rest[1] == 'x';
    const auto digitsStart = hex ? std::size_t{2} : std::size_t{1};
    // The caps keep codePoint small (at most 0xFFFFFF or 9,999,999) while still reaching past
    // U+10FFFF. Leading zeros count toward the cap: "#00000065;" stops after seven digits on a "5"
    // rather than a semicolon and is refused.
    const auto maxDigits = hex ? std::size_t{6} : std::size_t{7};
    long codePoint = 0;
    std::size_t i = digitsStart;

    for (; i < rest.size() && i - digitsStart < maxDigits; ++i)
    {
        const auto c = rest[i];
        int digit = -1;

        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;

        if (digit < 0)
            break;

        // Example: for "#x41;" the digits give 4 * 16 + 1 = 65, the loop stops at index 4 on the
        // semicolon, and the reference is 5 long.
        codePoint = codePoint * (hex ? 16 : 10) + digit;
    }

    // Refused when there are no digits, when the digits run to the end of the text (cut off), when
    // there is no semicolon right after them, or when the value is not a character.
    if (i == digitsStart || i >= rest.size() || rest[i] != ';' || !isCharacter (codePoint))
        return 0;

    // Counts the "#", an optional "x", the digits and the semicolon: "#65;" gives 4.
    return i + 1;
}

bool isWhitespace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the markup to check begins: after a leading XML declaration, if there is one.
std::size_t endOfDeclaration (std::string_view text)
{
    std::size_t start = 0;

    while (start < text.size() && isWhitespace (text[start]))
        ++start;

    // The declaration must be spelled "<?xml" in lower case. Without a closing "?>" the scan
    // starts at 0, and the "<?" is then refused.
    if (text.substr (start, 5) != "<?xml")
        return 0;

    const auto close = text.find ("?>", start + 5);
    return close == std::string_view::npos ? 0 : close + 2;
}

bool hasOnlySafeMarkup (std::string_view text, int maxMarkupCount)
{
    int markupCount = 0;

    for (auto i = endOfDeclaration (text); i < text.size(); ++i)
    {
        if (text[i] == '<')
        {
            const auto next = i + 1 < text.size() ? text[i + 1] : '\0';

            // Every "<" counts, closing tags included, so "<a></a>" uses 2. A "<" at the very end
            // reads its next character as '\0' and is merely counted.
            if (next == '!' || next == '?' || ++markupCount > maxMarkupCount)
                return false;
        }
        else if (text[i] == '&')
        {
            const auto length = referenceLength (text.substr (i + 1));

            if (length == 0)
                return false;

            // Skips the reference so that its characters are not scanned again.
            i += length;
        }
    }

    return true;
}
} // namespace

std::optional<juce::String> screenMarkupText (const char* bytes, std::size_t size, MarkupLimits limits)
{
    // The framework's string ends at the first zero byte, so that is where the text ends here too.
    const auto scanned = std::min (size, limits.maxBytes + 1);
    // At most maxBytes + 1 bytes are read. If no zero byte appears in that span, length comes out
    // as maxBytes + 1 and the text is refused.
    const auto length = static_cast<std::size_t> (std::find (bytes, bytes + scanned, '\0') - bytes);
    if (length > limits.maxBytes || !isWellFormedUtf8 (bytes, length) ||
        !hasOnlySafeMarkup (std::string_view (bytes, length), limits.maxMarkupCount))
        return std::nullopt;

    // After the check above, length is at most maxBytes: 64 KiB for states and 256 KiB for
    // settings, well within int.
    return juce::String::fromUTF8 (bytes, static_cast<int> (length));
}

std::optional<juce::String> screenStateText (const char* bytes, std::size_t size)
{
    return screenMarkupText (bytes, size, {maxStateTextBytes, maxStateMarkupCount});
}
