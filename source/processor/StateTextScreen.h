#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// The framework's XML parser loops for ever on some markup (a processing instruction inside an
// element, entities that refer to entities), recurses once per nesting level and decodes UTF-8
// without bounds checks. A saved state comes from a project file that may be damaged or crafted,
// so its text is screened before the parser sees it.
//
// Accepted: at most maxStateTextBytes of valid UTF-8 (the text ends at the first zero byte), with no
// markup beginning "<!" (document type, entity declaration, comment, CDATA), no "<?" except a leading
// XML declaration, no "&" other than the five predefined entities and character references of
// characters, and at most maxStateMarkupCount "<". Every block the plug-in writes passes.
// Returns the decoded text, or nothing when the text is refused.
std::optional<juce::String> screenStateText (const char* bytes, std::size_t size);

// A written block holds about 130 bytes and two "<"; these leave room for any hand-edited block
// while bounding the parser's work and its recursion depth.
constexpr std::size_t maxStateTextBytes = 64 * 1024;
constexpr int maxStateMarkupCount = 64;

// The same rules with other bounds, for other texts the framework parses (the Standalone's settings
// file).
struct MarkupLimits
{
    std::size_t maxBytes;
    int maxMarkupCount;
};

std::optional<juce::String> screenMarkupText (const char* bytes, std::size_t size, MarkupLimits limits);
