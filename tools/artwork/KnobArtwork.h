#pragma once

#include <juce_graphics/juce_graphics.h>

// A round bakelite knob of 83 x 83 pixels on a transparent ground, its pointer turned towards the
// on legend (up and right) or the off legend (up and left). `accent` colours the centre jewel.
juce::Image paintKnobArtwork (bool isOn, juce::Colour accent);
