#pragma once

#include <juce_graphics/juce_graphics.h>

// The whole front panel, 438 x 600 and opaque, with every landmark where the editor places its
// controls: switch legends, fader slots and scale, the speaker bracket, the valve and the nameplate.
juce::Image paintBackgroundArtwork();
