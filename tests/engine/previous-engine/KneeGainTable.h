#pragma once

#include "SimdPair.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace previousEngine::enhancer
{
// The gain a linked dynamics stage applies inside its soft knee, as a function of the envelope relative to
// the threshold, rho = envelope / threshold magnitude (rho = 1 at the threshold).
//
// In dB the knee is g = (1/R - 1) (l - T + W)^2 / 4W; the gain is 10^(g / 20). Going through a logarithm, the
// curve and an exponential costs three dependent steps per sample on the signal path; this table replaces
// them with one polynomial per segment of rho, fitted once in extended precision to within a unit in the last
// place or two. Each segment also carries a second function, 10^(secondaryScale * g / 20), for stages that
// need a related gain at the same point (the output stage's ducking).
class KneeGainTable
{
public:
    KneeGainTable (double ratio, double kneeDb, double secondaryScale);

    // rho at the bottom and top of the knee: 10^(-W/20) and 10^(W/20).
    double kneeStart() const noexcept { return start; }
    double kneeEnd() const noexcept { return end; }

    // {gain, secondary gain} at rho, which must lie within [kneeStart, kneeEnd].
    Pair gainsAt (double rho) const noexcept
    {
        const auto& s = segmentFor (rho);
        return evaluate (s.coefficients, splat (rho - s.centre));
    }

    // Primary gains at two values of rho, both within [kneeStart, kneeEnd].
    Pair primaryGainsAt (Pair rho) const noexcept
    {
        const auto& a = segmentFor (rho[0]);
        const auto& b = segmentFor (rho[1]);
        Pair c[numCoefficients];

        for (int k = 0; k < numCoefficients; ++k)
            c[k] = Pair{a.coefficients[k][0], b.coefficients[k][0]};

        return evaluate (c, rho - Pair{a.centre, b.centre});
    }

private:
    static constexpr int segmentsPerOctaveLog2 = 6;
    static constexpr int degree = 7;
    static constexpr int numCoefficients = degree + 1;

    struct Segment
    {
        double centre;
        Pair coefficients[numCoefficients]; // in powers of (rho - centre); lane 0 primary, lane 1 secondary
    };

    const Segment& segmentFor (double rho) const noexcept
    {
        std::uint64_t bits;
        std::memcpy (&bits, &rho, sizeof bits);
        return segments[static_cast<std::size_t> ((bits >> (52 - segmentsPerOctaveLog2)) - firstSegmentKey)];
    }

    // Estrin's scheme, with the constant term added last for accuracy.
    static Pair evaluate (const Pair* c, Pair t) noexcept
    {
        const Pair t2 = t * t;
        const Pair lower = c[1] * t + t2 * (c[2] + c[3] * t);
        const Pair upper = (c[4] + c[5] * t) + t2 * (c[6] + c[7] * t);
        return c[0] + (lower + (t2 * t2) * upper);
    }

    double start, end;
    std::uint64_t firstSegmentKey;
    std::vector<Segment> segments;
};
} // namespace previousEngine::enhancer
