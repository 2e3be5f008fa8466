/*
 * Drawing helpers, most of which use one layering trick: a shifted shadow or highlight copy is
 * painted first, then the real shape on top, so only a sliver of the copy shows at one edge. They
 * keep no state of their own. They leave the Graphics object's colour, fill and font as they last
 * set them, so callers must set their own before drawing.
 */
#include "PanelParts.h"

namespace PanelParts
{
void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto head = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The shadow is 0.8 larger all round and shifted 0.4 right and 0.9 down, so it shows mostly
    // below and to the right of the head.
    g.fillEllipse (head.expanded (0.8f).translated (0.4f, 0.9f));

    juce::ColourGradient metal (juce::Colour (0xFFE4E2DC), head.getX(), head.getY(), juce::Colour (0xFF55524C),
                                head.getRight(), head.getBottom(), false);
    metal.addColour (0.45, juce::Colour (0xFFA9A59C));
    g.setGradientFill (metal);
    g.fillEllipse (head);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.drawEllipse (head, 0.6f);

    juce::Path slotPath;
    // The slot is centred on the origin, 1.64 radii long and 0.32 radii thick, so that rotating by
    // `slotAngle` turns it about the head's centre.
    slotPath.addRectangle (-radius * 0.82f, -radius * 0.16f, radius * 1.64f, radius * 0.32f);
    const auto toHead = juce::AffineTransform::rotation (slotAngle).translated (centre);
    g.setColour (juce::Colour (0xFF1E1C1A));
    g.fillPath (slotPath, toHead);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    // A white copy 0.22 radii lower is then covered by the slot again, leaving only a 0.22-radius
    // sliver of light along its lower edge.
    g.fillPath (slotPath, toHead.translated (0.0f, radius * 0.22f));
    g.setColour (juce::Colour (0xFF1E1C1A));
    g.fillPath (slotPath, toHead);
}

void drawLegend (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Font font,
                 juce::Justification justification, juce::Colour ink)
{
    g.setFont (font);
    g.setColour (ink.withMultipliedAlpha (0.25f));
    // A faint copy 0.6 lower, at a quarter of the ink's alpha, softens the bottom edge of each
    // letter.
    g.drawText (text, box.translated (0.0f, 0.6f), justification, false);
    g.setColour (ink);
    g.drawText (text, box, justification, false);
}

void drawEngraved (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Font font,
                   juce::Justification justification, juce::Colour groove, juce::Colour lip)
{
    juce::GlyphArrangement glyphs;
    // Fits the text into the box on at most one line; turning the glyphs into a path lets the same
    // letters be filled twice.
    glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, 1);
    juce::Path letters;
    glyphs.createPath (letters);

    g.setColour (lip);
    // The lip goes first, 1 pixel lower, so the groove painted over it leaves the lip showing only
    // along each letter's lower edge.
    g.fillPath (letters, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (groove);
    g.fillPath (letters);
}

void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize, juce::Colour floor)
{
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.fillRoundedRectangle (area.translated (0.6f, 1.0f), cornerSize);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    // The floor covers both shifted copies except at the edges: light remains at the lower right,
    // dark at the upper left.
    g.fillRoundedRectangle (area.translated (-0.4f, -0.6f), cornerSize);
    g.setColour (floor);
    g.fillRoundedRectangle (area, cornerSize);

    // Shade thrown by the upper lip onto the floor.
    juce::ColourGradient lip (juce::Colours::black.withAlpha (0.55f), area.getX(), area.getY(),
                              juce::Colours::transparentBlack, area.getX(), area.getY() + 7.0f, false);
    // The gradient goes from 0.55 black at the top edge to nothing 7 pixels down, and is clipped
    // to the same rounded shape.
    g.setGradientFill (lip);
    g.fillRoundedRectangle (area, cornerSize);
}

void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour core)
{
    juce::ColourGradient glow (core, centre.x, centre.y, core.withAlpha (0.0f), centre.x + radius, centre.y, true);
    // A stop at 35 percent of the radius with 45 percent of the core's alpha makes the light drop
    // quickly near the centre, then trail off to zero at `radius`.
    glow.addColour (0.35, core.withMultipliedAlpha (0.45f));
    g.setGradientFill (glow);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

juce::Font panelFont (float height, bool bold)
{
    // The font is chosen by family name, so text only looks as intended where that family is
    // installed.
    return juce::Font ("DejaVu Sans", height, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font nameplateFont (float height) { return juce::Font ("DejaVu Serif", height, juce::Font::bold); }
} // namespace PanelParts
