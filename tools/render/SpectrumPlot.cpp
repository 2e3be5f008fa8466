/*
 * Renders the two dB curves from SpectrumAnalyser onto a fixed-size image. It draws the grid and
 * labels first, then each curve sampled one pixel column at a time, then the title, axis names and
 * legend. The vertical scale follows the louder of the two spectra and spans 90 dB. One bin width,
 * derived from inputDb's length and the sample rate, is used for both curves.
 */
#include "SpectrumPlot.h"

#include <algorithm>
#include <cmath>

namespace
{
// The frequency axis covers three decades, from 20 Hz to 20 kHz.
constexpr double lowestHz = 20.0;
constexpr double highestHz = 20000.0;
constexpr double rangeDb = 90.0;

const juce::Colour backgroundColour{0xff16181d};
const juce::Colour gridColour{0xff30343c};
const juce::Colour textColour{0xffd8dbe0};
const juce::Colour inputColour{0xff6fa8dc};
const juce::Colour outputColour{0xfff0a030};

// Averages the bins that fall under one pixel column, or interpolates where the bins are wider.
double levelAt (const std::vector<double>& levelsDb, double binWidthHz, double lowHz, double highHz)
{
    // Converts the column's frequency edges to fractional bin positions, clamped to the bins that
    // exist. For example, at 48 kHz with 4097 bins (5.86 Hz each), a column from 20.0 to 20.13 Hz
    // spans 3.413 to 3.436, so first is 4 and last is 3.
    const auto lastBin = static_cast<double> (levelsDb.size() - 1);
    const auto low = std::clamp (lowHz / binWidthHz, 0.0, lastBin);
    const auto high = std::clamp (highHz / binWidthHz, 0.0, lastBin);
    const auto first = static_cast<size_t> (std::ceil (low));
    const auto last = static_cast<size_t> (std::floor (high));

    // No whole bin lies inside the column, so the curve interpolates in dB between the two bins
    // around the column's centre.
    if (first > last)
    {
        const auto centre = 0.5 * (low + high);
        const auto below = static_cast<size_t> (std::floor (centre));
        // min keeps above in range when the centre sits on the last bin.
        const auto above = std::min (below + 1, levelsDb.size() - 1);
        const auto t = centre - static_cast<double> (below);
        return levelsDb[below] * (1.0 - t) + levelsDb[above] * t;
    }

    // Whole bins are averaged as linear power, not as dB. For example, 0 dB and -20 dB average to
    // about -2.97 dB.
    double power = 0.0;
    for (auto bin = first; bin <= last; ++bin)
        power += std::pow (10.0, levelsDb[bin] / 10.0);

    return 10.0 * std::log10 (power / static_cast<double> (last - first + 1));
}

juce::String frequencyLabel (double hz)
{
    // Values from 1000 Hz up are shown in thousands with a "k"; smaller values are shown as whole
    // hertz.
    return hz >= 1000.0 ? juce::String (hz / 1000.0) + "k" : juce::String (static_cast<int> (hz));
}
} // namespace

juce::Image SpectrumPlot::draw (const std::vector<double>& inputDb, const std::vector<double>& outputDb,
                                double sampleRate)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (backgroundColour);

    // The margins leave 90 px on the left for dB labels, 40 on the right, 60 at the top for the
    // title and 80 at the bottom for frequency labels, giving a 1070 by 560 plot.
    const juce::Rectangle<int> area (90, 60, width - 90 - 40, height - 60 - 80);
    // Bins 0..N-1 span 0 Hz to Nyquist, so each is rate / (2(N-1)) wide. For example, 4097 bins at
    // 48 kHz gives 5.86 Hz.
    const auto binWidthHz = sampleRate / (2.0 * static_cast<double> (inputDb.size() - 1));
    // Below a 40 kHz rate the curves stop at Nyquist. For example, a 22.05 kHz rate ends them at
    // 11.025 kHz.
    const auto topHz = std::min (highestHz, sampleRate * 0.5);

    const auto peak = std::max (*std::max_element (inputDb.begin(), inputDb.end()),
                                *std::max_element (outputDb.begin(), outputDb.end()));
    // The top is the peak plus 3 dB, rounded up to a multiple of 10. For example, a peak of -4.2
    // dB gives a top of 0 and a bottom of -90; a peak of 8 dB gives a top of 20.
    const auto topDb = std::ceil ((peak + 3.0) / 10.0) * 10.0;
    const auto bottomDb = topDb - rangeDb;

    // Log frequency maps linearly onto the width, so 20 Hz is the left edge and 20 kHz the right.
    // hzForX is the inverse mapping.
    const auto xForHz = [&] (double hz)
    { return area.getX() + area.getWidth() * std::log (hz / lowestHz) / std::log (highestHz / lowestHz); };
    const auto hzForX = [&] (double x)
    { return lowestHz * std::pow (highestHz / lowestHz, (x - area.getX()) / area.getWidth()); };
    // Levels outside the range are clamped onto the top or bottom edge.
    const auto yForDb = [&] (double db)
    { return area.getY() + area.getHeight() * (topDb - std::clamp (db, bottomDb, topDb)) / rangeDb; };

    g.setFont (15.0f);

    for (const auto hz : {20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0, 20000.0})
    {
        const auto x = static_cast<float> (xForHz (hz));
        g.setColour (gridColour);
        g.drawVerticalLine (juce::roundToInt (x), static_cast<float> (area.getY()),
                            static_cast<float> (area.getBottom()));
        g.setColour (textColour);
        g.drawText (frequencyLabel (hz), juce::roundToInt (x) - 30, area.getBottom() + 6, 60, 20,
                    juce::Justification::centred);
    }

    // topDb and bottomDb are both multiples of 10, so the loop draws exactly ten lines, including
    // both edges.
    for (auto db = bottomDb; db <= topDb; db += 10.0)
    {
        const auto y = juce::roundToInt (yForDb (db));
        g.setColour (gridColour);
        g.drawHorizontalLine (y, static_cast<float> (area.getX()), static_cast<float> (area.getRight()));
        g.setColour (textColour);
        g.drawText (juce::String (static_cast<int> (db)), area.getX() - 60, y - 10, 52, 20,
                    juce::Justification::centredRight);
    }

    const auto curve = [&] (const std::vector<double>& levels)
    {
        juce::Path path;
        auto started = false;
        // Each column covers x ± 0.5 in frequency. The first column above topHz ends the curve, so
        // the line stops at Nyquist.
        for (auto x = area.getX(); x < area.getRight(); ++x)
        {
            const auto low = hzForX (x - 0.5);
            const auto high = hzForX (x + 0.5);
            if (low > topHz)
                break;
            const auto y = static_cast<float> (yForDb (levelAt (levels, binWidthHz, low, high)));
            if (started)
                path.lineTo (static_cast<float> (x), y);
            else
                path.startNewSubPath (static_cast<float> (x), y);
            started = true;
        }
        return path;
    };

    // Clips the curves to the plot area; restoreState removes the clip before the labels outside
    // the area are drawn.
    g.saveState();
    g.reduceClipRegion (area);
    g.setColour (inputColour);
    g.strokePath (curve (inputDb), juce::PathStrokeType (1.6f));
    g.setColour (outputColour);
    g.strokePath (curve (outputDb), juce::PathStrokeType (2.0f));
    g.restoreState();

    g.setColour (textColour);
    g.drawRect (area);
    g.setFont (18.0f);
    g.drawText ("Tarnovell: spectrum before and after", 0, 14, width, 28, juce::Justification::centred);
    g.setFont (16.0f);
    g.drawText ("Frequency (Hz)", area.getX(), height - 40, area.getWidth(), 24, juce::Justification::centred);

    g.saveState();
    // Rotates -90° about (24, centreY), so the label reads bottom to top along the left edge,
    // centred on that point.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 24.0f,
                                                     static_cast<float> (area.getCentreY())));
    g.drawText ("Magnitude (dBFS)", 24 - 100, area.getCentreY() - 12, 200, 24, juce::Justification::centred);
    g.restoreState();

    // The legend sits in the top-right corner inside the plot and is drawn over the curves.
    const juce::Rectangle<int> legend (area.getRight() - 170, area.getY() + 12, 156, 58);
    g.setColour (backgroundColour.withAlpha (0.85f));
    g.fillRect (legend);
    g.setColour (gridColour);
    g.drawRect (legend);
    const auto legendEntry = [&] (int row, juce::Colour colour, const juce::String& name)
    {
        const auto y = legend.getY() + 18 + row * 24;
        g.setColour (colour);
        g.fillRect (legend.getX() + 12, y - 2, 28, 4);
        g.setColour (textColour);
        g.drawText (name, legend.getX() + 50, y - 10, 100, 20, juce::Justification::centredLeft);
    };
    legendEntry (0, inputColour, "Input");
    legendEntry (1, outputColour, "Output");

    return image;
}
