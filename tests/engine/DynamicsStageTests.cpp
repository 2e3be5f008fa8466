/*
 * Checks the dynamics stage against levels worked out by hand. The gain-computer tests feed a
 * level, threshold, ratio and knee to gainComputerDb and compare the decibel gain it returns. The
 * processDynamics tests run one sample pair through a fresh EnvelopeBank slot with an instant
 * attack, so each envelope equals the input magnitude and every expected output can be computed
 * exactly. Between them they cover stereo linking, mono and silence.
 */
#include "DynamicsStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enhancer;

namespace
{
// Converts decibels to linear amplitude: -30.096 dB gives about 0.0313.
double fromDb (double decibels) { return std::pow (10.0, decibels / 20.0); }

// Attack coefficient 0: the envelope takes the input's magnitude at once, so the level is known exactly.
DynamicsSettings instantStage (double thresholdDb, double ratio, double kneeDb, double link)
{
    return {0.0, 0.5, thresholdDb, ratio, kneeDb, link};
}
} // namespace

TEST (GainComputer, FollowsTheSoftKneeAndTheRatio)
{
    // In these cases the knee runs from -kneeDb to +kneeDb around the threshold. Inside the knee
    // the gain is (1/ratio - 1)(over + kneeDb)^2 / (4 kneeDb); at the threshold that is -0.99 ×
    // 10.4² / 41.6 = -2.574. Above the knee the gain is over/ratio - over; at 12 dB over with
    // ratio 1.5 that is 8 - 12.
    struct Case
    {
        const char* what;
        double levelOverThresholdDb, ratio, kneeDb, gainDb;
    } cases[] = {
        {"band stage, far below the knee", -40.0, 100.0, 10.4, 0.0},
        {"band stage, bottom edge of the knee", -10.4, 100.0, 10.4, 0.0},
        {"band stage, at the threshold", 0.0, 100.0, 10.4, -2.574},
        {"band stage, top edge of the knee: T + W/R", 10.4, 100.0, 10.4, 0.104 - 10.4},
        {"band stage, 30.4 dB over", 30.4, 100.0, 10.4, -30.096},
        {"output stage, bottom edge", -3.0, 1.5, 3.0, 0.0},
        {"output stage, top edge", 3.0, 1.5, 3.0, 2.0 - 3.0},
        {"output stage, 12 dB over", 12.0, 1.5, 3.0, 8.0 - 12.0},
    };

    for (const auto& c : cases)
    {
        const double thresholdDb = -27.0;
        // Every case uses the same threshold, so each level is written as its distance above it.
        EXPECT_NEAR (gainComputerDb (thresholdDb + c.levelOverThresholdDb, thresholdDb, c.ratio, c.kneeDb), c.gainDb,
                     1e-12)
            << c.what;
    }
}

TEST (GainComputer, IsContinuousAcrossBothKneeEdges)
{
    // At 1e-9 dB on either side of each knee edge, the tolerance of 1e-8 would catch any jump
    // between the knee curve and the straight parts.
    for (const double edge : {-10.4, 10.4})
    {
        const double below = gainComputerDb (edge - 1e-9, 0.0, 100.0, 10.4);
        const double above = gainComputerDb (edge + 1e-9, 0.0, 100.0, 10.4);
        EXPECT_NEAR (below, above, 1e-8) << edge;
    }
}

TEST (ProcessDynamics, RatioHundredThirtyDbOverTheThresholdLeavesThreeTenthsOfADb)
{
    EnvelopeBank envelopes;
    double outA = 0.0, outB = 0.0;
    // Inputs of +1 and -1 are 0 dB, which is 30.4 dB over the threshold. The reduction comes back
    // as positive decibels, and each output keeps its input's sign.
    const double reduction =
        processDynamics (envelopes, 2, 1.0, -1.0, &outA, &outB, instantStage (-30.4, 100.0, 10.4, 1.0), false);

    EXPECT_NEAR (reduction, 30.096, 1e-12);
    EXPECT_NEAR (outA, fromDb (-30.096), 1e-15);
    EXPECT_NEAR (outB, -fromDb (-30.096), 1e-15);
}

TEST (ProcessDynamics, TheLinkDecidesHowMuchTheSidesShareTheLouderSidesReduction)
{
    // Left at 0 dB, right at -20 dB, threshold -30 dB: alone, the left side gets -29.7 dB and the right side
    // -9.904 dB (inside the knee).
    const double leftAlone = -29.7;
    // The right input is 10 dB over the threshold, inside the knee, so over + kneeDb = 20.4. The
    // left input is 30 dB over, so it gets 0.3 - 30 = -29.7.
    const double rightAlone = -0.99 * 20.4 * 20.4 / 41.6;

    struct Case
    {
        double link, leftDb, rightDb;
    } cases[] = {
        {1.0, leftAlone, leftAlone},
        {0.0, leftAlone, rightAlone},
        {0.5, leftAlone, 0.5 * rightAlone + 0.5 * leftAlone},
    };

    for (const auto& c : cases)
    {
        EnvelopeBank envelopes;
        double outA = 0.0, outB = 0.0;
        const double reduction =
            processDynamics (envelopes, 3, 1.0, 0.1, &outA, &outB, instantStage (-30.0, 100.0, 10.4, c.link), false);

        EXPECT_NEAR (outA, fromDb (c.leftDb), 1e-14) << c.link;
        // The right input is 0.1, so its expected output is scaled by the same factor.
        EXPECT_NEAR (outB, 0.1 * fromDb (c.rightDb), 1e-14) << c.link;
        EXPECT_NEAR (reduction, -leftAlone, 1e-12) << "the larger reduction, link " << c.link;
    }
}

TEST (ProcessDynamics, InMonoLeavesTheRightOutputAloneButFollowsTheRightInput)
{
    EnvelopeBank envelopes;
    // outB starts at 123 so that any write to it would show.
    double outA = 0.0, outB = 123.0;
    processDynamics (envelopes, 4, 0.5, 0.25, &outA, &outB, instantStage (-10.0, 100.0, 10.4, 1.0), true);

    EXPECT_EQ (outB, 123.0);
    // With the instant attack each envelope holds its input's magnitude. The right side's envelope
    // is read 8 slots above the left's: 4 and 12 here, 5 and 13 below.
    EXPECT_EQ (envelopes.envelope (4), 0.5);
    EXPECT_EQ (envelopes.envelope (12), 0.25);
}

TEST (ProcessDynamics, SilenceGetsNoReductionAndStaysSilent)
{
    EnvelopeBank envelopes;
    // The outputs start at 1.0, so the exact zeros below prove they were written. Even with a
    // threshold of -100 dB, a zero input gives no reduction.
    double outA = 1.0, outB = 1.0;
    const double reduction =
        processDynamics (envelopes, 5, 0.0, 0.0, &outA, &outB, instantStage (-100.0, 1.5, 3.0, 1.0), false);

    EXPECT_EQ (reduction, 0.0);
    EXPECT_EQ (outA, 0.0);
    EXPECT_EQ (outB, 0.0);
    EXPECT_EQ (envelopes.envelope (5), 0.0);
    EXPECT_EQ (envelopes.envelope (13), 0.0);
}
