#pragma once

#include "SimdPair.h"

#include <array>
#include <cstddef>

namespace previousEngine::enhancer
{
// The biquad bank: 32 coefficient sets, each shared by 8 channels with their own histories. Coefficients
// stay un-normalised as designed and every filtering step divides by a0.
//
// Channels are stored in pairs (0-1, 2-3, 4-5, 6-7) so that a section can filter a left and right sample in
// one step; processSection and processStereo give identical results for the same channel.
class SectionBank
{
public:
    static constexpr int numSections = 32;
    static constexpr int numChannels = 8;

    struct Coefficients
    {
        double a0 = 0.0, a1 = 0.0, a2 = 0.0;
        double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    };

    // All coefficients and histories to zero.
    void reset() noexcept;

    void designLowPass (double sampleRate, double frequency, double q, int section) noexcept;
    void designHighPass (double sampleRate, double frequency, double q, int section) noexcept;
    // Band-pass with constant 0 dB peak gain.
    void designBandPass (double sampleRate, double frequency, double bandwidthOctaves, int section) noexcept;

    // Direct form I; outputs below 1e-8 become exactly 0 so that decaying filters never reach denormals.
    double processSection (double x, int section, int channel) noexcept
    {
        auto& h = histories[at (section)][static_cast<std::size_t> (channel / 2)];
        const int lane = channel % 2;
        const auto& c = coefficients (section);

        double y = (c.b0 * x + c.b1 * h.x1[lane] + c.b2 * h.x2[lane] - c.a1 * h.y1[lane] - c.a2 * h.y2[lane]) / c.a0;
        setLane (h.x2, lane, h.x1[lane]);
        setLane (h.x1, lane, x);

        if (y < outputFlushThreshold && y > -outputFlushThreshold)
            y = 0.0;

        setLane (h.y2, lane, h.y1[lane]);
        setLane (h.y1, lane, y);
        return y;
    }

    // The same step for channels 0 (lane 0) and 1 (lane 1) at once.
    Pair processStereo (Pair x, int section) noexcept
    {
        auto& h = histories[at (section)][0];
        const auto& c = paired[at (section)];

        Pair y = (c.b0 * x + c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2) / c.a0;
        h.x2 = h.x1;
        h.x1 = x;
        y = select (absolute (y) < outputFlushThreshold, splat (0.0), y);
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }

    const Coefficients& coefficients (int section) const noexcept { return sections[at (section)]; }

private:
    static constexpr double outputFlushThreshold = 1e-8;

    static std::size_t at (int section) noexcept { return static_cast<std::size_t> (section); }

    void store (int section, const Coefficients& c) noexcept;

    // sin and cos of the last angle each section was designed at, so that a redesign with a new Q at the
    // same frequency and rate (a change of Bottom) does not evaluate them again.
    struct Angle
    {
        double w0 = -1.0;
        double sinW0 = 0.0;
        double cosW0 = 0.0;
    };

    const Angle& angleFor (double w0, int section) noexcept;

    struct PairedCoefficients
    {
        Pair a0, a1, a2, b0, b1, b2;
    };

    struct PairHistory
    {
        Pair x1, x2, y1, y2;
    };

    std::array<Coefficients, numSections> sections{};
    std::array<PairedCoefficients, numSections> paired{};
    std::array<std::array<PairHistory, numChannels / 2>, numSections> histories{};
    std::array<Angle, numSections> angles{};
};
} // namespace previousEngine::enhancer
