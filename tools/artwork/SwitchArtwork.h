#pragma once

#include <juce_graphics/juce_graphics.h>

// A two-position toggle switch of 83 x 83 pixels on a transparent ground: a chrome bat lever
// thrown towards the on legend (up and right) or the off legend (up and left) out of a dark
// bezel, with its two end stops marked and a lamp in `accent` that lights while the switch is on.
juce::Image paintSwitchArtwork (bool isOn, juce::Colour accent);
