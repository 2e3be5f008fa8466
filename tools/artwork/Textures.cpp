/*
 * Paints procedural surfaces into a rectangle of an image: walnut, brushed steel, brushed brass or
 * a dark ornamented panel, or grain laid over what is already there. Each painter walks its area
 * pixel by pixel through BitmapData. It mixes and scales base colours by fractal value noise and
 * per-pixel hashed grain, then writes the result back. Noise is sampled at absolute image
 * coordinates and depends only on position and seed, so a call repeats exactly, and moving the
 * area changes which part of the pattern shows.
 */
#include "Textures.h"

#include <cmath>

namespace
{
// Mixes lattice point and seed with multiplies and xor-shifts that rely on unsigned wraparound. It
// keeps the low 24 bits, so the division is exact and the result lies in 0 to 1 inclusive.
// Negative coordinates convert modulo 2^32 and still hash.
float hashToUnit (int x, int y, int seed)
{
    auto h = static_cast<juce::uint32> (x) * 374761393u + static_cast<juce::uint32> (y) * 668265263u +
             static_cast<juce::uint32> (seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float> (h & 0xffffffu) / static_cast<float> (0xffffffu);
}

// Maps 0, 0.5 and 1 to themselves with zero slope at both ends, so the interpolated noise shows no
// creases at cell borders.
float smooth (float t) { return t * t * (3.0f - 2.0f * t); }

float valueNoise (float x, float y, int seed)
{
    // Uses floor rather than truncation, so negative inputs land in the right cell: x = -0.25
    // gives x0 = -1 and a fraction of 0.75.
    const auto x0 = static_cast<int> (std::floor (x));
    const auto y0 = static_cast<int> (std::floor (y));
    const auto fx = smooth (x - static_cast<float> (x0));
    const auto fy = smooth (y - static_cast<float> (y0));

    const auto top = juce::jmap (fx, hashToUnit (x0, y0, seed), hashToUnit (x0 + 1, y0, seed));
    const auto bottom = juce::jmap (fx, hashToUnit (x0, y0 + 1, seed), hashToUnit (x0 + 1, y0 + 1, seed));
    return juce::jmap (fy, top, bottom);
}

juce::Colour mix (juce::Colour a, juce::Colour b, float amount)
{
    // The clamp lets callers pass sums outside 0 to 1, such as the walnut's rings * 0.7 + fibres *
    // 0.5, which can reach 1.2.
    return a.interpolatedWith (b, juce::jlimit (0.0f, 1.0f, amount));
}

juce::Colour scaled (juce::Colour c, float factor)
{
    // Each colour channel is multiplied and clamped while alpha is kept: 200 scaled by 1.3 gives
    // 255 rather than wrapping.
    auto channel = [factor] (juce::uint8 v)
    { return static_cast<juce::uint8> (juce::jlimit (0.0f, 255.0f, static_cast<float> (v) * factor)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// One motif of the panel's repeat: a diamond lattice with a small four-petal flower at each node.
juce::Path ornamentTile (float size)
{
    juce::Path tile;
    const auto half = size * 0.5f;

    juce::Path diamond;
    diamond.startNewSubPath (half, 0.0f);
    diamond.lineTo (size, half);
    diamond.lineTo (half, size);
    diamond.lineTo (0.0f, half);
    diamond.closeSubPath();
    juce::Path outline;
    // The diamond's corners sit at the tile's edge midpoints, so the stroked outlines of
    // neighbouring tiles meet in one continuous lattice.
    juce::PathStrokeType (0.9f).createStrokedPath (outline, diamond);
    tile.addPath (outline);

    for (int petal = 0; petal < 4; ++petal)
    {
        juce::Path leaf;
        leaf.addEllipse (-1.4f, -4.2f, 2.8f, 4.2f);
        tile.addPath (leaf,
                      juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi * static_cast<float> (petal))
                          .translated (half, half));
    }

    tile.addEllipse (-1.0f, -1.0f, 2.0f, 2.0f);
    return tile;
}
} // namespace

namespace Textures
{
float fractalNoise (float x, float y, int octaves, int seed)
{
    // Octaves are summed at halving amplitude, and dividing by the total keeps the result in 0 to
    // 1; three octaves give a total of 0.875. octaves must be at least 1.
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;

    for (int octave = 0; octave < octaves; ++octave)
    {
        sum += amplitude * valueNoise (x, y, seed + octave * 101);
        total += amplitude;
        // A ratio slightly above 2 keeps the lattices of successive octaves from lining up.
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }

    return sum / total;
}

// Signed, unsmoothed variation in -1 to 1 per pixel, used as fine speckle.
float grain (int x, int y, int seed) { return hashToUnit (x, y, seed) * 2.0f - 1.0f; }

void paintWalnut (juce::Image& image, juce::Rectangle<int> area, int seed)
{
    const juce::Colour darkWood (0xFF2E1A0F), midWood (0xFF5A3520), lightWood (0xFF8A5734);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto fx = static_cast<float> (x), fy = static_cast<float> (y);

            // Long vertical grain: rings bent by slow noise, fine fibres on top.
            const auto warp = fractalNoise (fx * 0.06f, fy * 0.008f, 3, seed) * 9.0f;
            // Rings depend mostly on x, so the stripes run down the image; warp shifts them
            // sideways by 0 to 9 pixels.
            const auto rings = 0.5f + 0.5f * std::sin ((fx + warp) * 1.1f + fy * 0.004f);
            const auto fibres = fractalNoise (fx * 0.9f, fy * 0.02f, 2, seed + 7);
            const auto figure = fractalNoise (fx * 0.03f, fy * 0.03f, 3, seed + 13);

            auto colour = mix (darkWood, midWood, rings * 0.7f + fibres * 0.5f);
            colour = mix (colour, lightWood, std::pow (rings, 6.0f) * 0.35f + figure * 0.15f);

            // Rounded edge: the cheek catches light in its middle.
            const auto across = (fx - static_cast<float> (area.getX()) + 0.5f) / static_cast<float> (area.getWidth());
            // across runs from 0 to 1 over pixel centres; roundness is 0.7 at the edges and 1.15
            // at across = 0.5, and grain adds up to 4 percent either way.
            const auto roundness = 0.7f + 0.45f * std::sin (across * juce::MathConstants<float>::pi);
            pixels.setPixelColour (x, y, scaled (colour, roundness * (1.0f + 0.04f * grain (x, y, seed + 3))));
        }
    }
}

void paintBrushedMetal (juce::Image& image, juce::Rectangle<int> area, juce::Colour base, int seed)
{
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto down = (static_cast<float> (y - area.getY()) + 0.5f) / static_cast<float> (area.getHeight());
        const auto light = 1.12f - 0.22f * down;

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto fx = static_cast<float> (x), fy = static_cast<float> (y);

            // Brushing: noise stretched far along x, dense across y.
            const auto streaks = fractalNoise (fx * 0.012f, fy * 0.9f, 3, seed) - 0.5f;
            const auto fine = fractalNoise (fx * 0.08f, fy * 2.3f, 2, seed + 5) - 0.5f;
            const auto sheen = 0.06f * std::sin (fx * 0.011f + 0.7f);
            // Subtracting 0.5 centres both noises, so streaks move brightness by up to 0.11 and
            // fine by 0.06 around light, which falls from about 1.12 at the top row to 0.90 at the
            // bottom.
            pixels.setPixelColour (x, y, scaled (base, light + streaks * 0.22f + fine * 0.12f + sheen));
        }
    }
}

void paintBrushedBrass (juce::Image& image, juce::Rectangle<int> area, int seed)
{
    const juce::Colour deepBrass (0xFF7A5A2A), brass (0xFFB8904E), paleBrass (0xFFE9CF8E);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto down = (static_cast<float> (y - area.getY()) + 0.5f) / static_cast<float> (area.getHeight());

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto across = (static_cast<float> (x - area.getX()) + 0.5f) / static_cast<float> (area.getWidth());
            const auto fx = static_cast<float> (x), fy = static_cast<float> (y);

            // A broad diagonal highlight, like a lamp above and to the left of the plate.
            const auto highlight = std::exp (-std::pow ((across * 0.8f + down * 0.6f - 0.55f) * 3.2f, 2.0f));
            auto colour = mix (deepBrass, brass, 0.55f + 0.45f * (1.0f - down));
            colour = mix (colour, paleBrass, highlight * 0.75f);

            const auto streaks = fractalNoise (fx * 0.015f, fy * 1.1f, 3, seed) - 0.5f;
            pixels.setPixelColour (x, y, scaled (colour, 1.0f + streaks * 0.16f + 0.03f * grain (x, y, seed + 2)));
        }
    }
}

void paintOrnamentalPanel (juce::Image& image, juce::Rectangle<int> area, int seed)
{
    {
        // The braces destroy the Graphics context before BitmapData opens the same image, so the
        // pixel pass reads the finished drawing.
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        g.setColour (juce::Colour (0xFF1B181C));
        g.fillRect (area);

        // Repeated ornament, barely lighter than the panel: present up close, quiet from afar.
        constexpr float tileSize = 22.0f;
        const auto tile = ornamentTile (tileSize);
        g.setColour (juce::Colour (0xFF2A2530));

        // Rows and columns start half a tile before the area, so tiles straddle its top and left
        // edges; the clip trims the overhang.
        for (float y = static_cast<float> (area.getY()) - tileSize * 0.5f; y < static_cast<float> (area.getBottom());
             y += tileSize)
            for (float x = static_cast<float> (area.getX()) - tileSize * 0.5f; x < static_cast<float> (area.getRight());
                 x += tileSize)
                g.fillPath (tile, juce::AffineTransform::translation (x, y));

        // Vignette: the panel darkens towards its frame.
        const auto centre = area.getCentre().toFloat();
        // A radial gradient (the final true) centred 40 pixels above the area's centre, reaching
        // 55 percent black at the area's top-left corner.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, centre.x, centre.y - 40.0f,
                                       juce::Colours::black.withAlpha (0.55f), static_cast<float> (area.getX()),
                                       static_cast<float> (area.getY()), true);
        g.setGradientFill (vignette);
        g.fillRect (area);
    }

    // Mottled lacquer and grain so that the flat areas do not look synthetic.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto mottle = fractalNoise (static_cast<float> (x) * 0.02f, static_cast<float> (y) * 0.02f, 4, seed);
            const auto factor = 0.9f + 0.22f * mottle + 0.05f * grain (x, y, seed + 1);
            // Multiplies what was drawn: mottle moves the factor between 0.9 and 1.12, and grain
            // moves it a further 0.05 either way.
            pixels.setPixelColour (x, y, scaled (pixels.getPixelColour (x, y), factor));
        }
    }
}

void addGrain (juce::Image& image, juce::Rectangle<int> area, float amount, int seed)
{
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            pixels.setPixelColour (x, y, scaled (pixels.getPixelColour (x, y), 1.0f + amount * grain (x, y, seed)));
}
} // namespace Textures
