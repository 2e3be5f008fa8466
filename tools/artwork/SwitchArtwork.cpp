#include "SwitchArtwork.h"

#include "Textures.h"

#include <cmath>

namespace
{
constexpr int size = 83;
constexpr float bezelRadius = 28.0f;

// The lever's two positions: 45 degrees either side of straight up, towards the legends in the
// box's top corners.
constexpr float throwAngle = juce::MathConstants<float>::pi * 0.25f;
constexpr float leverLength = 27.0f;
constexpr float tipRadius = 6.0f;

juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
}

juce::Point<float> towards (float angle) { return {std::sin (angle), -std::cos (angle)}; }

// A lever tapering from its pivot to the ball at its tip, as one path.
juce::Path leverShape (juce::Point<float> pivot, juce::Point<float> tip)
{
    const auto along = (tip - pivot) / pivot.getDistanceFrom (tip);
    const juce::Point<float> across (-along.y, along.x);
    juce::Path shape;
    shape.startNewSubPath (pivot + across * 4.2f);
    shape.lineTo (tip + across * 2.6f);
    shape.lineTo (tip - across * 2.6f);
    shape.lineTo (pivot - across * 4.2f);
    shape.closeSubPath();
    return shape;
}
} // namespace

juce::Image paintSwitchArtwork (bool isOn, juce::Colour accent)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);

    {
        juce::Graphics g (image);

        // Soft shadow of the bezel; it stays well inside the box so the corners remain clear.
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.65f), centre.x, centre.y + 3.0f,
                                     juce::Colours::transparentBlack, centre.x + 33.0f, centre.y + 3.0f, true);
        g.setGradientFill (shadow);
        g.fillEllipse (circle (centre.translated (0.0f, 3.0f), 33.0f));

        // Dark bezel with a bright rim: a fixed mount, smooth, with nothing to grip and turn.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF5E6166), centre.x - 20.0f, centre.y - 22.0f,
                                                 juce::Colour (0xFF1A1B1E), centre.x + 20.0f, centre.y + 24.0f, false));
        g.fillEllipse (circle (centre, bezelRadius));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2A2B30), centre.x - 10.0f, centre.y - 12.0f,
                                                 juce::Colour (0xFF0C0C0E), centre.x + 14.0f, centre.y + 16.0f, false));
        g.fillEllipse (circle (centre, bezelRadius - 2.5f));

        // The throw: an engraved arc between the two end stops, each stop a short bar.
        juce::Path travel;
        travel.addCentredArc (centre.x, centre.y, 20.0f, 20.0f, 0.0f, -throwAngle, throwAngle, true);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.strokePath (travel, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.strokePath (travel, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 1.0f));

        for (auto side : {-1.0f, 1.0f})
        {
            const auto stop = towards (side * throwAngle);
            g.setColour (juce::Colour (0xFFB8BBC0));
            g.drawLine (juce::Line<float> (centre + stop * 16.0f, centre + stop * 24.0f), 1.6f);
        }

        // Lamp below the pivot: lit in the effect's colour while on.
        const auto lamp = circle (centre.translated (0.0f, 16.0f), 3.6f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillEllipse (lamp.expanded (1.2f));

        if (isOn)
        {
            g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.6f), lamp.getCentreX(), lamp.getCentreY(),
                                                     accent.withAlpha (0.0f), lamp.getCentreX() + 9.0f,
                                                     lamp.getCentreY(), true));
            g.fillEllipse (lamp.expanded (5.0f));
        }

        const auto lampColour = isOn ? accent.brighter (0.4f) : accent.darker (1.8f);
        g.setGradientFill (juce::ColourGradient (lampColour.brighter (0.5f), lamp.getX() + 1.0f, lamp.getY() + 1.0f,
                                                 lampColour.darker (0.4f), lamp.getRight(), lamp.getBottom(), true));
        g.fillEllipse (lamp);

        // Hex nut around the pivot.
        juce::Path nut;
        nut.addPolygon (centre, 6, 10.5f, 0.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFE6E7E9), centre.x - 8.0f, centre.y - 8.0f,
                                                 juce::Colour (0xFF4C4E53), centre.x + 8.0f, centre.y + 9.0f, false));
        g.fillPath (nut);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.strokePath (nut, juce::PathStrokeType (0.8f));
        g.setColour (juce::Colour (0xFF15161A));
        g.fillEllipse (circle (centre, 5.0f));

        // The lever, thrown to one side, with its shadow on the bezel.
        const auto direction = towards (isOn ? throwAngle : -throwAngle);
        const auto tip = centre + direction * leverLength;
        const juce::Point<float> shadowOffset (2.0f, 3.0f);

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillPath (leverShape (centre + shadowOffset, tip + shadowOffset));
        g.fillEllipse (circle (tip + shadowOffset, tipRadius));

        const juce::Point<float> across (-direction.y, direction.x);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFFFFF), centre.x + across.x * 3.0f,
                                                 centre.y + across.y * 3.0f, juce::Colour (0xFF6A6D72),
                                                 centre.x - across.x * 4.0f, centre.y - across.y * 4.0f, false));
        g.fillPath (leverShape (centre, tip));

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFFFFF), tip.x - 2.0f, tip.y - 2.5f,
                                                 juce::Colour (0xFF8C8F94), tip.x + 4.0f, tip.y + 5.0f, true));
        g.fillEllipse (circle (tip, tipRadius));
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawEllipse (circle (tip, tipRadius), 0.8f);
    }

    // Grain only where the switch is solid, so the transparent corners stay untouched.
    Textures::addGrain (image, image.getBounds().reduced (10), 0.02f, isOn ? 61 : 62);
    return image;
}
