#pragma once

#include "SimdPair.h"

#include <cmath>
#include <cstdint>

namespace enhancer
{
// Natural logarithm and exponential on pairs, for the level and gain conversions that dominate the cost of a
// sample. Table-driven like the C library's own, accurate to about one unit in the last place, but inline,
// branch-free and two lanes at a time, which roughly halves their latency on the signal path.
struct LogExpTables
{
    LogExpTables();

    static constexpr int logSize = 128;
    static constexpr int expSize = 64;

    // Per mantissa interval: 1 / c and -ln (1 / c) for the interval's centre c.
    double inverseCentre[logSize];
    double logCentre[logSize];
    // 2^(j / 64) as bit patterns.
    std::uint64_t powerOfTwo[expSize];
};

extern const LogExpTables logExpTables;

// ln (x) for lanes that are positive, normal and finite.
inline Pair logPair (Pair x) noexcept
{
    // Intervals are positioned so that 1.0 is the centre of one, where ln is then exactly 0.
    constexpr std::uint64_t intervalOffset = 0x3fe6aaaaaaaaaaabu;
    constexpr std::uint64_t exponentBias = 0x3ff0000000000000u;
    constexpr double ln2High = 0.6931471805592082; // few mantissa bits: k * ln2High is exact
    constexpr double ln2Low = 7.371002565167799e-13;
    constexpr double twoTo52 = 4503599627370496.0;

    // x = 2^k * z with z in [0.708, 1.417), split further into the table interval i around centre c.
    const PairBits bits = bitsOf (x);
    const PairBits shifted = bits - intervalOffset + exponentBias;
    const PairBits interval = (shifted >> 45) & 127u;
    const Pair k = pairFromBits ((shifted >> 52) | 0x4330000000000000u) - (twoTo52 + 1023.0);
    const Pair z = pairFromBits (bits - (shifted & 0xfff0000000000000u) + exponentBias);

    const auto& t = logExpTables;
    const Pair inverseCentre{t.inverseCentre[interval[0]], t.inverseCentre[interval[1]]};
    const Pair logCentre{t.logCentre[interval[0]], t.logCentre[interval[1]]};

    // ln (1 + r) with |r| < 1/256, to degree 6.
    const Pair r = z * inverseCentre - 1.0;
    const Pair r2 = r * r;
    const Pair low = -0.5 + r * (1.0 / 3.0);
    const Pair high = -0.25 + r * 0.2 + r2 * (-1.0 / 6.0);
    const Pair series = r + r2 * low + (r2 * r2) * high;

    return (k * ln2High + logCentre) + (k * ln2Low + series);
}

// exp (a) for lanes with |a| < maximumExpArgument.
constexpr double maximumExpArgument = 700.0;

inline Pair expPair (Pair a) noexcept
{
    constexpr double stepsPerUnit = 92.33248261689366; // 64 / ln 2
    constexpr double stepHigh = 0.010830424696223417;  // ln 2 / 64, split so that k * stepHigh is exact
    constexpr double stepLow = 2.572804622327669e-14;
    constexpr double roundingShift = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer

    // a = k * ln2 / 64 + r with |r| <= ln2 / 128; exp (a) = 2^(k / 64) * exp (r).
    const Pair shifted = a * stepsPerUnit + roundingShift;
    const PairBits kBits = bitsOf (shifted);
    const Pair k = shifted - roundingShift;
    const Pair r = (a - k * stepHigh) - k * stepLow;

    // exp (r) - 1 to degree 6.
    const Pair r2 = r * r;
    const Pair low = 0.5 + r * (1.0 / 6.0);
    const Pair high = (1.0 / 24.0) + r * (1.0 / 120.0) + r2 * (1.0 / 720.0);
    const Pair series = r + r2 * low + (r2 * r2) * high;

    const auto& t = logExpTables;
    const PairBits j = kBits & 63u;
    const PairBits tableBits{t.powerOfTwo[j[0]], t.powerOfTwo[j[1]]};
    const Pair scale = pairFromBits (tableBits + ((kBits >> 6) << 52));
    return scale + scale * series;
}

inline bool fitsLogPair (double x) noexcept { return x >= 2.2250738585072014e-308 && x <= 1.7976931348623157e308; }

// Scalar forms that fall back on the C library outside the kernels' ranges.
double naturalLog (double x) noexcept;

ENHANCER_ALWAYS_INLINE double exponential (double a) noexcept
{
    return std::abs (a) < maximumExpArgument ? expPair (splat (a))[0] : std::exp (a);
}
} // namespace enhancer
