/*
 * Checks the engine's pair kernels logPair and expPair against long-double results over their
 * whole finite range, and checks that the scalar forms naturalLog and exponential return the
 * library's values for zero, subnormals, infinities, overflow and NaN. KneeGainTable is checked
 * against the soft-knee gain formula, evaluated in long double, for both of the engine's stages.
 * Inputs come from the deterministic testSignals::Noise, so every run sees the same values.
 */
#include "KneeGainTable.h"
#include "LogExp.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace enhancer;

namespace
{
using Extended = long double;

// Distance from |x| to the next larger double, the unit the errors are measured in.
double unitInLastPlace (double x)
{
    const double a = std::abs (x);
    return std::nextafter (a, std::numeric_limits<double>::infinity()) - a;
}

// Uniform in [from, to) from the deterministic generator.
double uniform (testSignals::Noise& noise, double from, double to)
{
    // Maps next() linearly so that −1 gives from and 1 gives to.
    return from + (to - from) * 0.5 * (noise.next() + 1.0);
}
} // namespace

TEST (LogExp, LogIsWithinAUnitOrSoOfExtendedPrecision)
{
    testSignals::Noise noise (21);
    double worstUlps = 0.0;

    for (int i = 0; i < 400000; ++i)
    {
        // Whole range by exponent, and densely around 1 where the result is small.
        const double x = i % 2 == 0 ? std::exp (uniform (noise, -700.0, 700.0)) : 1.0 + uniform (noise, -0.3, 0.3);
        const Extended exact = std::log (static_cast<Extended> (x));
        const double error = static_cast<double> (std::abs (static_cast<Extended> (logPair (splat (x))[0]) - exact));

        // Near 1 the absolute error is what matters for levels in dB.
        worstUlps = std::max (worstUlps, error / std::max (unitInLastPlace (static_cast<double> (exact)), 2.3e-16));
    }

    EXPECT_LT (worstUlps, 2.0);
    EXPECT_EQ (logPair (splat (1.0))[0], 0.0);
}

TEST (LogExp, ExpIsWithinAUnitOrSoOfExtendedPrecision)
{
    testSignals::Noise noise (22);
    double worstUlps = 0.0;

    for (int i = 0; i < 400000; ++i)
    {
        // ±699 keeps exp(a) finite and normal, from about 2.6e-304 to 4e303.
        const double a = i % 2 == 0 ? uniform (noise, -699.0, 699.0) : uniform (noise, -2.0, 2.0);
        const Extended exact = std::exp (static_cast<Extended> (a));
        const double error = static_cast<double> (std::abs (static_cast<Extended> (expPair (splat (a))[0]) - exact));
        worstUlps = std::max (worstUlps, error / unitInLastPlace (static_cast<double> (exact)));
    }

    EXPECT_LT (worstUlps, 2.0);
    EXPECT_EQ (expPair (splat (0.0))[0], 1.0);
}

TEST (LogExp, ScalarFormsHandOverToTheLibraryOutsideTheKernels)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double subnormal = 1e-310;

    EXPECT_EQ (naturalLog (0.0), -inf);
    EXPECT_EQ (naturalLog (subnormal), std::log (subnormal));
    EXPECT_EQ (naturalLog (inf), inf);
    EXPECT_TRUE (std::isnan (naturalLog (-1.0)));
    EXPECT_EQ (exponential (800.0), inf);
    EXPECT_EQ (exponential (-800.0), std::exp (-800.0));
    EXPECT_TRUE (std::isnan (exponential (std::numeric_limits<double>::quiet_NaN())));
}

TEST (KneeGainTable, MatchesTheKneeFormulaAcrossTheKnee)
{
    struct Case
    {
        const char* stage;
        double ratio, kneeDb, secondaryScale;
    } cases[] = {
        {"band stages", 100.0, 10.4, 1.0},
        {"output stage with its ducking", 1.5, 3.0, 0.2},
    };

    for (const auto& c : cases)
    {
        // The knee runs from 10^(−kneeDb/20) to 10^(kneeDb/20) as a linear ratio; for 10.4 dB that
        // is about 0.302 to 3.311.
        const KneeGainTable table (c.ratio, c.kneeDb, c.secondaryScale);
        EXPECT_NEAR (table.kneeStart(), std::pow (10.0, -c.kneeDb / 20.0), 1e-15) << c.stage;
        EXPECT_NEAR (table.kneeEnd(), std::pow (10.0, c.kneeDb / 20.0), 1e-15) << c.stage;

        testSignals::Noise noise (23);
        double worst = 0.0;

        for (int i = 0; i < 50000; ++i)
        {
            const double rho = std::exp (uniform (noise, std::log (table.kneeStart()), std::log (table.kneeEnd())));
            // In dB, u runs from 0 to 2·kneeDb across the knee, and the gain is (1/ratio − 1)·u² /
            // (4·kneeDb). For ratio 100 at the top of a 10.4 dB knee, u = 20.8 and the gain is
            // −0.99·10.4 = −10.296 dB.
            const Extended u = 20 * std::log10 (static_cast<Extended> (rho)) + static_cast<Extended> (c.kneeDb);
            const Extended g = ((1 / Extended (c.ratio) - 1) * u * u) / (static_cast<Extended> (c.kneeDb) * 4);
            const Extended gain = std::pow (10.0L, g / 20);
            // The second lane applies the same dB gain scaled by secondaryScale.
            const Extended secondary = std::pow (10.0L, static_cast<Extended> (c.secondaryScale) * g / 20);

            const Pair both = table.gainsAt (rho);
            const Pair primaries = table.primaryGainsAt (Pair{rho, rho});
            worst = std::max ({worst, static_cast<double> (std::abs (static_cast<Extended> (both[0]) - gain) / gain),
                               static_cast<double> (std::abs (static_cast<Extended> (both[1]) - secondary) / secondary),
                               static_cast<double> (std::abs (static_cast<Extended> (primaries[1]) - gain) / gain)});
        }

        EXPECT_LT (worst, 3e-16) << c.stage;
        // At the bottom of the knee u = 0, so the gain is exactly 0 dB.
        EXPECT_NEAR (table.gainsAt (table.kneeStart())[0], 1.0, 1e-15) << "unity at the bottom of the knee";
    }
}
