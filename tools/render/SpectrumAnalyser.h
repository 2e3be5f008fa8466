#pragma once

#include <complex>
#include <vector>

// Averages the power spectrum of a signal (mixed to mono) over Hann-windowed, half-overlapping
// frames, so a whole render can be summarised as one curve.
class SpectrumAnalyser
{
public:
    static constexpr int frameSize = 8192;

    SpectrumAnalyser();

    void push (const float* const* channels, int numChannels, int numSamples);

    // Level of each bin 0..frameSize/2 in dB relative to a full-scale sine; -200 when nothing was pushed.
    std::vector<double> levelsDb() const;

private:
    void analyseFrame();

    std::vector<double> window;
    std::vector<double> frame;
    std::vector<std::complex<double>> scratch;
    std::vector<double> powerSum;
    int filled = 0;
    int frames = 0;
};
