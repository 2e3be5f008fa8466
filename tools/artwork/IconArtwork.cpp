/*
 * Builds the desktop icon in layers. An opaque ornamental panel is painted into its own RGB image,
 * then drawn into a transparent ARGB image that is clipped to a rounded square, so only the
 * corners stay clear. Two lit slots are recessed into that panel, and a freshly painted cap is
 * scaled onto each one. The slots are drawn first so that the caps cover their light lines.
 */
#include "IconArtwork.h"

#include "CapArtwork.h"
#include "PanelParts.h"
#include "Textures.h"

namespace
{
constexpr int size = 256;
constexpr float cornerSize = 44.0f;
// The caps at one and a half times their size on the panel, so that they still read at 48 pixels.
constexpr float capScale = 1.5f;
constexpr int panelSeed = 11;

void paintLitSlot (juce::Graphics& g, float centreX, juce::Colour light)
{
    const auto opening = juce::Rectangle<float> (centreX - 20.0f, 22.0f, 40.0f, 212.0f);
    PanelParts::drawRecess (g, opening, 6.0f, juce::Colour (0xFF09080A));
    PanelParts::drawGlow (g, opening.getCentre(), 60.0f, light.withAlpha (0.3f));
    g.setColour (light);
    g.fillRect (juce::Rectangle<float> (centreX - 1.5f, 28.0f, 3.0f, 200.0f));
}

void drawCap (juce::Graphics& g, const juce::Image& cap, float centreX, float top)
{
    const auto capWidth = static_cast<float> (cap.getWidth()) * capScale;
    // Scaling comes before translation, so the offset is in icon pixels. A 79-pixel cap becomes
    // 118.5 wide and starts at centreX - 59.25, with its transparent margin beginning at `top`.
    g.drawImageTransformed (cap, juce::AffineTransform::scale (capScale).translated (centreX - capWidth / 2.0f, top));
}
} // namespace

juce::Image paintIconArtwork (juce::Colour bottomLight, juce::Colour bottomCap, juce::Colour warmLight,
                              juce::Colour warmCap)
{
    juce::Image panel (juce::Image::RGB, size, size, true);
    Textures::paintOrnamentalPanel (panel, panel.getBounds(), panelSeed);

    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, static_cast<float> (size), static_cast<float> (size), cornerSize);
    // The clip has to be set before the panel is drawn, because everything drawn after it, caps
    // included, is cut to the rounded outline.
    g.reduceClipRegion (outline);
    g.drawImageAt (panel, 0, 0);

    constexpr float bottomX = 76.0f;
    constexpr float warmX = 180.0f;
    paintLitSlot (g, bottomX, bottomLight);
    paintLitSlot (g, warmX, warmLight);
    // Bottom raised, Warm lowered, as the faders stand in the editor's picture.
    drawCap (g, paintCapArtwork (bottomCap), bottomX, 20.0f);
    drawCap (g, paintCapArtwork (warmCap), warmX, 72.0f);
    return image;
}
