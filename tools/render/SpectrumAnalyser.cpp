/*
 * Mixes pushed audio to mono in a frame buffer. Each time the frame fills, it is Hann-windowed,
 * transformed by the local FFT, and each bin's power is added to a running sum. levelsDb turns the
 * average power per frame into dB against a full-scale sine. It works on a copy, so it can be
 * called at any point without disturbing later pushes.
 */
#include "SpectrumAnalyser.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// In-place iterative radix-2 FFT; the size is a power of two.
void fft (std::vector<std::complex<double>>& data)
{
    const auto n = data.size();

    // Bit-reversal permutation: j tracks the bit-reversed value of i by adding one from the top
    // bit downwards. Swapping only when i < j moves each pair exactly once.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (data[i], data[j]);
    }

    // Butterfly passes double the sub-transform length from 2 up to n. twiddle advances by
    // e^(-2πi/length) for each k.
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto angle = -2.0 * pi / static_cast<double> (length);
        const std::complex<double> step (std::cos (angle), std::sin (angle));

        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> twiddle (1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto even = data[start + k];
                const auto odd = data[start + k + length / 2] * twiddle;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                twiddle *= step;
            }
        }
    }
}
} // namespace

SpectrumAnalyser::SpectrumAnalyser()
    : window (frameSize), frame (frameSize, 0.0), scratch (frameSize), powerSum (frameSize / 2 + 1, 0.0)
{
    for (int i = 0; i < frameSize; ++i)
        window[static_cast<size_t> (i)] = 0.5 - 0.5 * std::cos (2.0 * pi * i / frameSize);
}

void SpectrumAnalyser::push (const float* const* channels, int numChannels, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        double sum = 0.0;
        for (int c = 0; c < numChannels; ++c)
            sum += static_cast<double> (channels[c][i]);

        // Averages the channels rather than summing them, so identical channels keep their level.
        frame[static_cast<size_t> (filled++)] = sum / numChannels;

        if (filled == frameSize)
        {
            analyseFrame();
            // Half overlap: keep the second half as the start of the next frame.
            std::copy (frame.begin() + frameSize / 2, frame.end(), frame.begin());
            filled = frameSize / 2;
        }
    }
}

void SpectrumAnalyser::analyseFrame()
{
    for (size_t i = 0; i < frame.size(); ++i)
        scratch[i] = {frame[i] * window[i], 0.0};

    fft (scratch);

    for (size_t bin = 0; bin < powerSum.size(); ++bin)
        powerSum[bin] += std::norm (scratch[bin]);

    ++frames;
}

std::vector<double> SpectrumAnalyser::levelsDb() const
{
    // Every bin reports -200 dB when no sample was pushed.
    std::vector<double> levels (powerSum.size(), -200.0);

    // A short signal that never filled a frame is analysed once, zero-padded.
    auto analysed = *this;
    if (analysed.frames == 0 && analysed.filled > 0)
    {
        std::fill (analysed.frame.begin() + analysed.filled, analysed.frame.end(), 0.0);
        analysed.analyseFrame();
    }

    if (analysed.frames == 0)
        return levels;

    // A full-scale sine peaks at half the window's sum.
    const auto fullScale = frameSize * 0.5 * 0.5;

    for (size_t bin = 0; bin < levels.size(); ++bin)
    {
        const auto magnitude = std::sqrt (analysed.powerSum[bin] / analysed.frames);
        // The 1e-10 floor caps silent bins at -200 dB instead of taking log10 of zero.
        levels[bin] = 20.0 * std::log10 (std::max (magnitude / fullScale, 1e-10));
    }

    return levels;
}
