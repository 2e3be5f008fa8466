/*
 * Builds reproducible stereo test signals as pairs of equal-length vectors. The noise comes from a
 * seeded integer generator, so a given seed gives the same samples on every platform. Separate
 * builders return a mixed programme, a sine, white noise, clicks or silence, and append joins
 * results end to end.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Deterministic stereo programme material for the engine's tests and benchmark.
namespace testSignals
{
struct Stereo
{
    std::vector<double> left, right;

    std::size_t size() const { return left.size(); }

    // Both sides are extended, so equal-length inputs keep size(), which reads the left side only,
    // right for both.
    void append (const Stereo& other)
    {
        left.insert (left.end(), other.left.begin(), other.left.end());
        right.insert (right.end(), other.right.begin(), other.right.end());
    }
};

// Small linear congruential generator: the same numbers on every platform and library.
class Noise
{
public:
    explicit Noise (std::uint64_t seed) : state (seed) {}

    // Uniform in [-1, 1).
    double next()
    {
        // Arithmetic wraps modulo 2^64, so the state cycles without overflow checks.
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The top 53 bits are scaled into [0, 2) and then shifted down by 1. For example, state >>
        // 11 = 2^52 gives 0.0.
        return static_cast<double> (state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    std::uint64_t state;
};

constexpr double twoPi = 6.283185307179586;

// A bass line with a harmonic, a kick every half second, some noise and a slightly different right side.
inline Stereo programme (std::size_t numSamples, double sampleRate, std::uint64_t seed = 1)
{
    Noise noise (seed);
    Stereo s;
    s.left.resize (numSamples);
    s.right.resize (numSamples);

    // At 48000 Hz this is 24000 samples, truncated for rates that are not even.
    const auto kickPeriod = static_cast<std::size_t> (sampleRate * 0.5);

    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        const double bass = 0.4 * std::sin (twoPi * 55.0 * t) + 0.15 * std::sin (twoPi * 220.0 * t + 0.3);
        // Time restarts at every kick. The factor 1 + 2 exp (-40 s) starts at 3 and falls toward
        // 1.
        const double sinceKick = static_cast<double> (i % kickPeriod) / sampleRate;
        const double kick = 0.8 * std::exp (-sinceKick * 30.0) *
                            std::sin (twoPi * 70.0 * sinceKick * (1.0 + 2.0 * std::exp (-sinceKick * 40.0)));
        const double hiss = 0.05 * noise.next();
        s.left[i] = bass + kick + hiss + 0.1 * std::sin (twoPi * 1500.0 * t);
        // The right side draws its own noise value, so the noise advances twice per sample and the
        // two sides' hiss differs.
        s.right[i] = 0.9 * bass + kick + 0.05 * noise.next() + 0.1 * std::sin (twoPi * 310.0 * t);
    }

    return s;
}

inline Stereo sine (std::size_t numSamples, double sampleRate, double frequency, double amplitude)
{
    Stereo s;
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        const double v = amplitude * std::sin (twoPi * frequency * static_cast<double> (i) / sampleRate);
        s.left.push_back (v);
        s.right.push_back (v);
    }
    return s;
}

inline Stereo whiteNoise (std::size_t numSamples, double amplitude, std::uint64_t seed)
{
    Noise noise (seed);
    Stereo s;
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        s.left.push_back (amplitude * noise.next());
        s.right.push_back (amplitude * noise.next());
    }
    return s;
}

// Isolated clicks of alternating sign, far apart, with silence between them.
inline Stereo clicks (std::size_t numSamples, std::size_t spacing, double amplitude)
{
    Stereo s;
    s.left.assign (numSamples, 0.0);
    s.right.assign (numSamples, 0.0);
    for (std::size_t i = 0; i < numSamples; i += spacing)
    {
        // With a spacing of 100, samples 0, 100 and 200 get +, − and + the amplitude. The right
        // side is half the left.
        s.left[i] = (i / spacing) % 2 == 0 ? amplitude : -amplitude;
        s.right[i] = 0.5 * s.left[i];
    }
    return s;
}

inline Stereo silence (std::size_t numSamples)
{
    Stereo s;
    s.left.assign (numSamples, 0.0);
    s.right.assign (numSamples, 0.0);
    return s;
}
} // namespace testSignals
