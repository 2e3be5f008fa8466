#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Draws input and output spectra on a log-frequency axis from 20 Hz to 20 kHz.
struct SpectrumPlot
{
    static constexpr int width = 1200;
    static constexpr int height = 700;

    static juce::Image draw (const std::vector<double>& inputDb, const std::vector<double>& outputDb,
                             double sampleRate);
};
