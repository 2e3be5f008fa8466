#pragma once

#include "LevelDetectors.h"
#include "LogExp.h"
#include "SimdPair.h"

#include <algorithm>
#include <cmath>

namespace previousEngine::enhancer
{
// Settings of one stereo compressor stage. The smoothing coefficients come from smoothingCoefficient, so that
// the caller can keep those that depend only on the sample rate.
struct DynamicsSettings
{
    double attackCoefficient;
    double releaseCoefficient;
    double thresholdDb;
    double ratio;  // input dB per output dB above the knee
    double kneeDb; // half-width: the knee spans threshold - kneeDb to threshold + kneeDb
    double link;   // 0: each side its own gain, 1: both sides the larger reduction
};

// ln (10) / 20: nepers per decibel of amplitude.
constexpr double nepersPerDecibel = 0.11512925464970228;

// 10^(dB / 20).
inline double gainFromDecibels (double decibels) noexcept { return exponential (decibels * nepersPerDecibel); }

// The static curve: how many dB (zero or negative) a level gets, with a soft knee around the threshold.
inline double gainComputerDb (double levelDb, double thresholdDb, double ratio, double kneeDb) noexcept
{
    double y;

    if (levelDb <= thresholdDb - kneeDb)
        y = levelDb;
    else if (levelDb > thresholdDb + kneeDb)
        y = (levelDb - thresholdDb) / ratio + thresholdDb;
    else
    {
        const double u = levelDb - thresholdDb + kneeDb;
        y = ((1.0 / ratio - 1.0) * u * u) / (kneeDb * 4.0) + levelDb;
    }

    return y - levelDb;
}

// The gains in dB of both sides of a stage from its two envelopes, after the stereo link.
inline Pair linkedGainsDb (double envelopeA, double envelopeB, const DynamicsSettings& s) noexcept
{
    const double gA = gainComputerDb (levelToDecibels (envelopeA), s.thresholdDb, s.ratio, s.kneeDb);
    const double gB =
        envelopeB == envelopeA ? gA : gainComputerDb (levelToDecibels (envelopeB), s.thresholdDb, s.ratio, s.kneeDb);

    const double m = std::min (gA, gB) * s.link;
    return Pair{(1.0 - s.link) * gA + m, (1.0 - s.link) * gB + m};
}

// A feed-forward stereo compressor with one envelope per side (slot and slot + 8), a soft knee, a stereo link
// and no look-ahead. Returns the reduction applied in dB (positive). outB is left untouched when monoOutput is
// true, while the right-side envelope still follows inputB.
inline double processDynamics (EnvelopeBank& envelopes, int slot, double inputA, double inputB, double* outA,
                               double* outB, const DynamicsSettings& settings, bool monoOutput) noexcept
{
    const Pair e =
        envelopes.followEnvelopes (slot, slot + EnvelopeBank::rightSideOffset, absolute (Pair{inputA, inputB}),
                                   splat (settings.attackCoefficient), splat (settings.releaseCoefficient));

    const Pair g = linkedGainsDb (e[0], e[1], settings);
    const double gainA = gainFromDecibels (g[0]);
    const double gainB = g[1] == g[0] ? gainA : gainFromDecibels (g[1]);

    *outA = gainA * inputA;
    const double reductionDb = -std::min (g[0], g[1]);

    if (monoOutput)
        return reductionDb;

    *outB = gainB * inputB;
    return reductionDb;
}
} // namespace previousEngine::enhancer
