#pragma once

#include <juce_graphics/juce_graphics.h>

// Small hardware pieces and printing techniques shared by the pictures of the front panel.
namespace PanelParts
{
// A slotted screw head seen from the front; `slotAngle` in radians.
void drawScrew (juce::Graphics&, juce::Point<float> centre, float radius, float slotAngle);

// Ink printed on the panel: flat, slightly soft.
void drawLegend (juce::Graphics&, const juce::String& text, juce::Rectangle<float> box, juce::Font, juce::Justification,
                 juce::Colour ink);

// Letters cut into a plate: dark in the groove, a bright lip below it.
void drawEngraved (juce::Graphics&, const juce::String& text, juce::Rectangle<float> box, juce::Font,
                   juce::Justification, juce::Colour groove, juce::Colour lip);

// Dark at the top-left inner edges, light at the bottom-right: a shape pressed into the surface.
void drawRecess (juce::Graphics&, juce::Rectangle<float> area, float cornerSize, juce::Colour floor);

// A soft round light that fades to nothing at `radius`.
void drawGlow (juce::Graphics&, juce::Point<float> centre, float radius, juce::Colour core);

// A font of the fonts-dejavu-core package, which the build machines install.
juce::Font panelFont (float height, bool bold = false);
juce::Font nameplateFont (float height);
} // namespace PanelParts
