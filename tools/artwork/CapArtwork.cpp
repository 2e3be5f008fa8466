#include "CapArtwork.h"

#include "Textures.h"

#include <cmath>

namespace
{
constexpr int width = 79;
constexpr int height = 110;
// Rows 10 to 99: the slot's opening holds them at both ends of the travel; the index line stays in
// the middle.
const juce::Rectangle<int> solidBody{10, 10, 59, 90};
constexpr int indexLineRow = 54;

// The grip: ribs above and below a flat band that carries the index line.
constexpr int flatBandTop = 48;
constexpr int flatBandBottom = 61;
constexpr int ribPeriod = 5;
constexpr int ribOriginRow = 8;

juce::Colour shade (juce::Colour c, float factor)
{
    auto channel = [factor] (juce::uint8 v)
    { return static_cast<juce::uint8> (juce::jlimit (0.0f, 255.0f, static_cast<float> (v) * factor)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()));
}

float ribLight (int row)
{
    if (row < solidBody.getY() + 3)
        return 1.35f;
    if (row >= solidBody.getBottom() - 3)
        return 0.55f;
    if (row >= flatBandTop && row <= flatBandBottom)
        return 1.08f;

    switch ((row - ribOriginRow) % ribPeriod)
    {
    case 0:
        return 0.45f;
    case 1:
        return 1.3f;
    case 2:
        return 1.1f;
    default:
        return 0.95f;
    }
}
} // namespace

juce::Image paintCapArtwork (juce::Colour body)
{
    juce::Image image (juce::Image::ARGB, width, height, true);

    {
        juce::Graphics g (image);

        // Shadow on the slot below: only in the margin, always translucent.
        for (int step = 0; step < 8; ++step)
        {
            g.setColour (juce::Colours::black.withAlpha (0.07f));
            g.fillRoundedRectangle (
                solidBody.toFloat().expanded (static_cast<float> (8 - step)).translated (0.0f, 3.0f),
                static_cast<float> (10 - step));
        }
    }

    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = solidBody.getY(); y < solidBody.getBottom(); ++y)
    {
        for (int x = solidBody.getX(); x < solidBody.getRight(); ++x)
        {
            const auto across =
                (static_cast<float> (x - solidBody.getX()) + 0.5f) / static_cast<float> (solidBody.getWidth());

            // Rounded across its width, brighter towards the upper left.
            const auto roundness = 0.55f + 0.6f * std::sin (across * juce::MathConstants<float>::pi) - 0.15f * across;
            const auto sideBevel = (x == solidBody.getX() ? 1.3f : (x == solidBody.getRight() - 1 ? 0.5f : 1.0f));
            auto colour =
                shade (body, roundness * ribLight (y) * sideBevel * (1.0f + 0.03f * Textures::grain (x, y, 71)));

            if (y == indexLineRow || y == indexLineRow + 1)
                colour =
                    shade (juce::Colours::white, 0.94f + 0.06f * std::sin (across * juce::MathConstants<float>::pi));
            else if (y == indexLineRow - 1 || y == indexLineRow + 2)
                colour = shade (body, 0.35f);

            pixels.setPixelColour (x, y, colour);
        }
    }

    return image;
}
