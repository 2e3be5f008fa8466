#pragma once

#include "LogExp.h"
#include "SimdPair.h"

#include <cmath>
#include <cstddef>

namespace enhancer
{
// One-pole coefficient that covers 99 % of a step in the given time.
inline double smoothingCoefficient (double sampleRate, double milliseconds) noexcept
{
    constexpr double lnOneHundredth = -4.605170185988091;
    return std::exp (lnOneHundredth / (sampleRate * milliseconds * 0.001));
}

// 20 / ln 10: decibels per unit of natural logarithm.
constexpr double decibelsPerNeper = 8.685889638065037;

// Envelope magnitude in dB; anything below 1e-8 counts as silence, -160 dB.
inline double levelToDecibels (double v) noexcept { return v < 1e-8 ? -160.0 : decibelsPerNeper * naturalLog (v); }

// Release time for every dynamics stage: short when the peak stands far above the recent RMS (a transient),
// 350 ms when it does not. The two branches meet at r = p.
inline double releaseMsFromLevels (double rms, double peak) noexcept
{
    const double r = rms + 1e-5;
    const double p = peak + 1e-5;
    return r > p ? 350.0 : (r / p) * 348.4 + 1.6;
}

// One step of two envelope followers side by side, each with its own input and coefficients.
ENHANCER_ALWAYS_INLINE Pair followEnvelopePair (Pair e, Pair x, Pair attackCoefficients,
                                                Pair releaseCoefficients) noexcept
{
    const Pair k = select (x > e, attackCoefficients, releaseCoefficients);
    e = (e - x) * k + x;

    // A decay that leaves the normal range ends at zero, as it does under the processor's flush-to-zero
    // mode. Without this, a long silence would drive the thresholds towards -6000 dB, where the warm
    // band's make-up gain overflows.
    return select (e < 2.2250738585072014e-308, splat (0.0), e);
}

// The 16 envelope followers. Slots 0 and 1 track the programme; a dynamics stage with slot s owns s (left
// side) and s + 8 (right side).
class EnvelopeBank
{
public:
    static constexpr int numSlots = 16;
    static constexpr int rightSideOffset = 8;

    void reset() noexcept
    {
        for (auto& e : envelopes)
            e = 0.0;
    }

    double followEnvelope (int slot, double x, double attackCoefficient, double releaseCoefficient) noexcept
    {
        return followEnvelopes (slot, slot, splat (x), splat (attackCoefficient), splat (releaseCoefficient))[0];
    }

    // Two envelopes in one step, each with its own input and coefficients.
    Pair followEnvelopes (int slotA, int slotB, Pair x, Pair attackCoefficients, Pair releaseCoefficients) noexcept
    {
        const Pair e = followEnvelopePair (Pair{envelopes[index (slotA)], envelopes[index (slotB)]}, x,
                                           attackCoefficients, releaseCoefficients);

        envelopes[index (slotA)] = e[0];
        envelopes[index (slotB)] = e[1];
        return e;
    }

    double envelope (int slot) const noexcept { return envelopes[index (slot)]; }

private:
    static std::size_t index (int slot) noexcept { return static_cast<std::size_t> (slot); }

    alignas (16) double envelopes[numSlots]{};
};
} // namespace enhancer
