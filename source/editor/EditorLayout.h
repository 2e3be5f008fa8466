#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the controls sit in the fixed window. The artwork generator draws the panel around the
// same boxes, so the pictures and the controls line up.
namespace EditorLayout
{
constexpr int width = 438;
constexpr int height = 600;

inline const juce::Rectangle<int> bottomSwitch{87, 59, 83, 83};
inline const juce::Rectangle<int> warmSwitch{268, 59, 83, 83};
inline const juce::Rectangle<int> bottomFader{89, 147, 79, 315};
inline const juce::Rectangle<int> warmFader{270, 147, 79, 315};
inline const juce::Rectangle<int> logo{99, 518, 240, 58};
inline const juce::Rectangle<int> notificationBadge{408, 6, 24, 24};
} // namespace EditorLayout
