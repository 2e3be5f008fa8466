#pragma once

#include <juce_graphics/juce_graphics.h>

// The Standalone's desktop icon, 256 x 256 with transparent corners: the two fader caps, Bottom's
// and Warm's, in their lit slots on the ornamental panel.
juce::Image paintIconArtwork (juce::Colour bottomLight, juce::Colour bottomCap, juce::Colour warmLight,
                              juce::Colour warmCap);
