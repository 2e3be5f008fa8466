/*
 * Paints the knob back to front in one Graphics scope: shadow, ribbed skirt, dome, pointer, then
 * the jewel and its highlight. `isOn` chooses the pointer's side and whether the jewel is lit and
 * haloed; `accent` tints only the jewel and the halo. The Graphics object lives in its own block,
 * so it is gone before Textures::addGrain works on the image.
 */
#include "KnobArtwork.h"

#include "Textures.h"

#include <cmath>

namespace
{
constexpr int size = 83;
constexpr float skirtRadius = 31.0f;
constexpr float topRadius = 23.5f;

// 45 degrees either side of straight up, towards the legends in the box's top corners.
constexpr float pointerAngle = juce::MathConstants<float>::pi * 0.25f;

juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
}
} // namespace

juce::Image paintKnobArtwork (bool isOn, juce::Colour accent)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    const juce::Point<float> centre (size * 0.5f, size * 0.5f);

    {
        juce::Graphics g (image);

        // Soft shadow below the knob; it stays well inside the box so the corners remain clear.
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.7f), centre.x, centre.y + 3.0f,
                                     juce::Colours::transparentBlack, centre.x + 36.0f, centre.y + 3.0f, true);
        // At 80 percent of the 36-pixel radius the shadow still has 0.45 alpha, so it stays dense
        // and fades out only in its outer rim.
        shadow.addColour (0.8, juce::Colours::black.withAlpha (0.45f));
        g.setGradientFill (shadow);
        g.fillEllipse (circle (centre.translated (0.0f, 3.0f), 36.0f));

        // Knurled skirt.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF553220), centre.x - 20.0f, centre.y - 24.0f,
                                                 juce::Colour (0xFF140A05), centre.x + 22.0f, centre.y + 26.0f, false));
        g.fillEllipse (circle (centre, skirtRadius));

        constexpr int ribs = 44;
        for (int rib = 0; rib < ribs; ++rib)
        {
            // Rib angles step by 2π/44 radians, with angle 0 straight up.
            const auto angle = juce::MathConstants<float>::twoPi * static_cast<float> (rib) / ribs;
            // `facing` runs from 0 to 1 and sets each rib's alpha between 0.25 and 0.8. For rib 0,
            // facing is 0.5 + 0.5·cos(3π/4) ≈ 0.15, giving alpha ≈ 0.33; ribs near angle 5π/4 are
            // the brightest.
            const auto facing = 0.5f + 0.5f * std::cos (angle + juce::MathConstants<float>::pi * 0.75f);
            juce::Path ridge;
            // The ridge is a 1.8 by 6.5 rectangle in a frame centred on the knob, starting 0.6
            // inside the top of the skirt. The rotation followed by the translation carries it
            // round to its place.
            ridge.addRectangle (-0.9f, -skirtRadius + 0.6f, 1.8f, 6.5f);
            g.setColour (juce::Colour (0xFF7A4C2E).withAlpha (0.25f + 0.55f * facing));
            g.fillPath (ridge, juce::AffineTransform::rotation (angle).translated (centre));
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            // A black copy rotated 0.07 radians further, about 2 pixels at the rim, lies beside
            // each ridge as its shaded side.
            g.fillPath (ridge, juce::AffineTransform::rotation (angle + 0.07f).translated (centre));
        }

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawEllipse (circle (centre, skirtRadius - 0.5f), 1.0f);

        // Domed top: a step down from the skirt, then a broad highlight from the upper left.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // This dark disc is 1.2 larger than the top and 1.2 lower, so a black crescent shows below
        // the dome as the step down from the skirt.
        g.fillEllipse (circle (centre.translated (0.0f, 1.2f), topRadius + 1.2f));

        juce::ColourGradient dome (juce::Colour (0xFF7E4E30), centre.x - 9.0f, centre.y - 11.0f,
                                   juce::Colour (0xFF1C0E07), centre.x + 16.0f, centre.y + 20.0f, true);
        dome.addColour (0.35, juce::Colour (0xFF4A2B18));
        g.setGradientFill (dome);
        g.fillEllipse (circle (centre, topRadius));

        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.drawEllipse (circle (centre, topRadius - 0.8f), 0.8f);

        // Pointer: a cream inlay from the centre jewel to the rim.
        const auto angle = isOn ? pointerAngle : -pointerAngle;
        // Unit vector with angle 0 pointing up, since screen y grows downwards. When on, π/4 gives
        // about (0.707, -0.707), which is up and right.
        const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
        // The pointer runs from 7.5, just outside the 5.2 jewel and its 1.2 ring, out to 29
        // pixels, past the 23.5 dome and onto the skirt.
        const juce::Line<float> pointer (centre + direction * 7.5f, centre + direction * (skirtRadius - 2.0f));

        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // A negative shortening lengthens the line by 0.5 at its inner end, so this wider dark
        // stroke outlines the cream line there as well.
        g.drawLine (pointer.withShortenedStart (-0.5f).toFloat(), 5.0f);
        g.setColour (juce::Colour (0xFFF3E9D2));
        g.drawLine (pointer, 3.2f);
        g.setColour (juce::Colours::white);
        // A white dot 1.5 back from the pointer's outer end.
        g.fillEllipse (circle (pointer.getEnd() - direction * 1.5f, 1.6f));

        // Centre jewel in the effect's colour, lit while the effect is on.
        const auto jewel = circle (centre, 5.2f);
        // Off, the jewel darkens strongly instead of vanishing, so the effect's colour still shows
        // faintly.
        const auto jewelColour = isOn ? accent.brighter (0.3f) : accent.darker (1.6f);

        // The halo is drawn before the black ring and the jewel, so it remains visible only
        // between radius 6.4 and 12.
        if (isOn)
        {
            juce::ColourGradient halo (accent.withAlpha (0.55f), centre.x, centre.y, accent.withAlpha (0.0f),
                                       centre.x + 12.0f, centre.y, true);
            g.setGradientFill (halo);
            g.fillEllipse (circle (centre, 12.0f));
        }

        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillEllipse (jewel.expanded (1.2f));
        g.setGradientFill (juce::ColourGradient (jewelColour.brighter (0.6f), jewel.getX() + 1.5f, jewel.getY() + 1.5f,
                                                 jewelColour.darker (0.5f), jewel.getRight(), jewel.getBottom(), true));
        g.fillEllipse (jewel);
        g.setColour (juce::Colours::white.withAlpha (isOn ? 0.9f : 0.4f));
        g.fillEllipse (circle (centre.translated (-1.6f, -1.8f), 1.3f));
    }

    // Grain only where the knob is solid, so the transparent corners stay untouched.
    Textures::addGrain (image, image.getBounds().reduced (10), 0.03f, isOn ? 61 : 62);
    return image;
}
