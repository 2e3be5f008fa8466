#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Numbers typed by a user or read from a saved state, read as the framework reads them but without
// its overflows: its decimal reader gathers the exponent in an int with no bound, so ten or more
// significant exponent digits overflow it, and its integer reader wraps (and negates the most
// negative int) on long digit strings.

// The framework's reading of a decimal number (String::getDoubleValue), or nothing when the text
// holds an "e" followed by ten or more significant digits.
std::optional<double> readDecimal (const juce::String& text);

// Whether the framework's reading of an integer (String::getIntValue) is other than 0, taken from
// its digits rather than from a value that could overflow.
bool readsAsNonZeroInteger (const juce::String& text);
