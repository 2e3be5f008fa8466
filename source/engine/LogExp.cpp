/*
 * Builds the lookup table that logPair and expPair read, once, as a namespace-scope constant. It
 * also gives naturalLog its fallback to the C library for inputs the pair kernel cannot take.
 */
#include "LogExp.h"

#include <cmath>
#include <cstring>

namespace enhancer
{
namespace
{
// Copying through memcpy is the defined way in C++ to reinterpret a double's bits as an integer
// and back.
double doubleFromBits (std::uint64_t bits)
{
    double x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

std::uint64_t bitsOf (double x)
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}
} // namespace

LogExpTables::LogExpTables()
{
    constexpr std::uint64_t intervalOffset = 0x3fe6aaaaaaaaaaabu;
    constexpr int intervalHoldingOne = 74;

    for (int i = 0; i < logSize; ++i)
    {
        // Each interval spans 2^45 bit patterns, one step of the top seven mantissa bits, so the
        // 128 intervals cover one octave.
        const double start = doubleFromBits (intervalOffset + (static_cast<std::uint64_t> (i) << 45));
        const double end = doubleFromBits (intervalOffset + (static_cast<std::uint64_t> (i + 1) << 45));
        const double centre = i == intervalHoldingOne ? 1.0 : 0.5 * (start + end);
        inverseCentre[i] = 1.0 / centre;

        // Taken from the rounded inverse, so that ln z = ln (z / c) + ln c holds for the c actually used.
        logCentre[i] = static_cast<double> (-std::log (static_cast<long double> (inverseCentre[i])));
    }

    // Stored as bit patterns so that expPair can add the integer exponent straight into the
    // exponent field.
    for (int j = 0; j < expSize; ++j)
        powerOfTwo[j] = bitsOf (std::exp2 (j / static_cast<double> (expSize)));
}

const LogExpTables logExpTables;

// Zero, subnormals, negatives, infinity and NaN fail fitsLogPair and go to std::log.
double naturalLog (double x) noexcept { return fitsLogPair (x) ? logPair (splat (x))[0] : std::log (x); }
} // namespace enhancer
