#pragma once

#include <juce_graphics/juce_graphics.h>

// A ribbed fader cap of 79 x 110 pixels: solid from x 10 to 68 and y 10 to 99, a white index line
// on rows 54 and 55, a soft shadow in the transparent margin.
juce::Image paintCapArtwork (juce::Colour body);
