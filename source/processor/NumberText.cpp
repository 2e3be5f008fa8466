#include "processor/NumberText.h"

namespace
{
bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// Any "e" counts, wherever it is: the reader's grammar need not be followed to bound it.
bool hasExponentBeyondTheReader (const juce::String& text)
{
    constexpr int maxExponentDigits = 9;

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p != 'e' && *p != 'E')
            continue;

        auto q = p + 1;

        if (*q == '+' || *q == '-')
            ++q;

        while (*q == '0')
            ++q;

        for (int digits = 0; isDigit (*q); ++q)
            if (++digits > maxExponentDigits)
                return true;
    }

    return false;
}
} // namespace

std::optional<double> readDecimal (const juce::String& text)
{
    if (hasExponentBeyondTheReader (text))
        return std::nullopt;

    return text.getDoubleValue();
}

bool readsAsNonZeroInteger (const juce::String& text)
{
    // As the framework reads: leading white space, an optional minus, then digits.
    const auto trimmed = text.trimStart();
    auto p = trimmed.getCharPointer();

    if (*p == '-')
        ++p;

    for (; isDigit (*p); ++p)
        if (*p != '0')
            return true;

    return false;
}
