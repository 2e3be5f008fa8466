#pragma once

#include <juce_core/juce_core.h>

// The process-wide default typeface follows the display language, so that the information windows
// (which use the default look-and-feel) can draw Chinese and Japanese.

// "Microsoft YaHei UI" when the language begins with "zh", "Meiryo UI" when it begins with "ja",
// otherwise empty (no change).
juce::String typefaceNameForLanguage (const juce::String& displayLanguage);

// The face to set from those installed. Where the named face is missing (always on Linux, which has
// neither) and the framework draws no fallback glyphs, an installed face with the language's
// glyphs takes its place; with none installed, empty (no change).
juce::String installedTypefaceForLanguage (const juce::String& displayLanguage,
                                           const juce::StringArray& installedFamilies);

// Sets the default look-and-feel's sans-serif typeface by the current display language. Run by
// every editor's constructor; never undone.
void applyLanguageTypeface();
