/*
 * Builds a table of soft-knee gains, indexed by the envelope-to-threshold ratio rho, so the signal
 * path can look them up instead of computing a logarithm and an exponential. The constructor
 * covers every binary octave of rho from the one holding kneeStart to the one holding kneeEnd,
 * splits each octave into 64 equal segments, and fits two degree-7 polynomials per segment in
 * extended precision: the primary gain and the secondary-scaled gain. It stores them as double
 * pairs. segmentFor in the header finds a segment from the bits of rho, and evaluate then computes
 * both gains at once.
 */
#include "KneeGainTable.h"

#include <cmath>

namespace previousEngine::enhancer
{
namespace
{
using Extended = long double;

// Chebyshev interpolation of f on [centre - h, centre + h], returned as coefficients of powers of (x - centre).
template <int n, typename Function> void fitPolynomial (Function f, Extended centre, Extended h, Extended (&powers)[n])
{
    // Fits f at the n Chebyshev nodes centre + h cos(pi (k + 0.5) / n), then forms the
    // coefficients c_j = (2/n) sum f(x_k) cos(pi j (k + 0.5) / n).
    const Extended pi = 3.141592653589793238462643383279502884L;
    Extended values[n];

    for (int k = 0; k < n; ++k)
        values[k] = f (centre + h * std::cos (pi * (k + 0.5L) / n));

    Extended chebyshev[n];

    for (int j = 0; j < n; ++j)
    {
        Extended sum = 0;

        for (int k = 0; k < n; ++k)
            sum += values[k] * std::cos (pi * j * (k + 0.5L) / n);

        chebyshev[j] = sum * 2 / n;
    }

    // The shared 2/n factor doubles the constant term, so c_0 alone is halved back.
    chebyshev[0] /= 2;

    // T_j in powers of y = (x - centre) / h, by the recurrence T_j = 2 y T_(j-1) - T_(j-2).
    Extended previous[n] = {}, current[n] = {}, next[n];
    previous[0] = 1;
    current[1] = 1;
    Extended inY[n] = {};

    for (int k = 0; k < n; ++k)
        inY[k] = chebyshev[0] * previous[k] + (n > 1 ? chebyshev[1] * current[k] : 0);

    // Multiplying by y shifts every power up by one, so next is current shifted, times 2, minus
    // previous.
    for (int j = 2; j < n; ++j)
    {
        for (int k = 0; k < n; ++k)
            next[k] = (k > 0 ? 2 * current[k - 1] : 0) - previous[k];

        for (int k = 0; k < n; ++k)
        {
            inY[k] += chebyshev[j] * next[k];
            previous[k] = current[k];
            current[k] = next[k];
        }
    }

    Extended scale = 1;

    // Because y^k = (x - centre)^k / h^k, the k-th coefficient is divided by h^k, and evaluation
    // can use rho - centre directly.
    for (int k = 0; k < n; ++k)
    {
        powers[k] = inY[k] / scale;
        scale *= h;
    }
}
} // namespace

KneeGainTable::KneeGainTable (double ratio, double kneeDb, double secondaryScale)
{
    const auto r = static_cast<Extended> (ratio), w = static_cast<Extended> (kneeDb);
    const auto scale = static_cast<Extended> (secondaryScale);
    start = static_cast<double> (std::pow (10.0L, -w / 20));
    end = static_cast<double> (std::pow (10.0L, w / 20));

    // The knee's formula, continued smoothly past both ends so that the segments holding them fit well.
    auto gainDb = [r, w] (Extended rho)
    {
        // 20 log10(rho) is the level above threshold in dB, so u runs from 0 at kneeStart (0 dB
        // gain) to 2W at kneeEnd, where the gain is (1/R - 1) W dB.
        const Extended u = 20 * std::log10 (rho) + w;
        return ((1 / r - 1) * u * u) / (w * 4);
    };

    // For example, kneeDb = 6 gives start of about 0.501 (octave -1) and end of about 1.995
    // (octave 0), so there are 2 octaves and 128 segments covering [0.5, 2).
    const int firstOctave = static_cast<int> (std::floor (std::log2 (start)));
    const int lastOctave = static_cast<int> (std::floor (std::log2 (end)));
    const int perOctave = 1 << segmentsPerOctaveLog2;
    // This matches the header's key, bits >> 46, which is the biased exponent followed by the top
    // 6 mantissa bits of a positive rho. For example, rho = 1.0 has key 1023 << 6.
    firstSegmentKey = static_cast<std::uint64_t> (1023 + firstOctave) << segmentsPerOctaveLog2;
    segments.resize (static_cast<std::size_t> ((lastOctave - firstOctave + 1) * perOctave));

    for (std::size_t s = 0; s < segments.size(); ++s)
    {
        const int octave = firstOctave + static_cast<int> (s) / perOctave;
        const int step = static_cast<int> (s) % perOctave;
        const Extended from = std::ldexp (1 + Extended (step) / perOctave, octave);
        const Extended to = std::ldexp (1 + Extended (step + 1) / perOctave, octave);
        // The centre is rounded to double before the fit, so the expansion point is exactly the
        // stored centre that gainsAt subtracts from rho.
        const double centre = static_cast<double> ((from + to) / 2);
        const auto fitCentre = static_cast<Extended> (centre);
        const Extended h = (to - from) / 2;

        Extended primary[numCoefficients], secondary[numCoefficients];
        fitPolynomial ([&] (Extended rho) { return std::pow (10.0L, gainDb (rho) / 20); }, fitCentre, h, primary);
        fitPolynomial ([&] (Extended rho) { return std::pow (10.0L, scale * gainDb (rho) / 20); }, fitCentre, h,
                       secondary);

        segments[s].centre = centre;

        for (int k = 0; k < numCoefficients; ++k)
            segments[s].coefficients[k] = Pair{static_cast<double> (primary[k]), static_cast<double> (secondary[k])};
    }
}
} // namespace previousEngine::enhancer
