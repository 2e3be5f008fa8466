/*
 * Checks the engine's level detectors in isolation against closed forms. smoothingCoefficient and
 * EnvelopeBank::followEnvelope are checked for step coverage, attack and release choice, and the
 * flush of tiny tails. levelToDecibels is checked at its floor and on ordinary values, and
 * releaseMsFromLevels on its edge cases. RmsWindow is checked for its length per rate, its
 * capacity when prepared, its fill-up behaviour, its rebuild on a rate change and non-negative
 * output after long runs.
 */
#include "LevelDetectors.h"
#include "RmsWindow.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace enhancer;

namespace
{
// One step-response case; samples is the expected count, e.g. 48000 Hz at 60 ms gives 2880.
struct TimeConstantCase
{
    double sampleRate;
    double milliseconds;
    int samples; // sampleRate * milliseconds / 1000
};

class SmoothingCoefficientTime : public testing::TestWithParam<TimeConstantCase>
{
};
} // namespace

// An envelope at 0 driven by a constant 1 covers 99 % of the step in exactly the given time.
TEST_P (SmoothingCoefficientTime, CoversNinetyNinePercentOfAStep)
{
    const auto& c = GetParam();
    // The envelope update is e = (e − x)·k + x, so from 0 toward a constant 1 it reaches 1 − kⁿ
    // after n steps; the coefficient must make kⁿ = 0.01.
    const double k = smoothingCoefficient (c.sampleRate, c.milliseconds);
    // The loop assumes slot 2 of a fresh bank starts at 0, matching e.
    EnvelopeBank bank;
    double e = 0.0;

    for (int n = 0; n < c.samples; ++n)
    {
        // Checked before each update, so the envelope may reach 0.99 only on the last of the n
        // steps; reaching it earlier fails.
        EXPECT_LT (e, 0.99);
        e = bank.followEnvelope (2, 1.0, k, k);
    }

    EXPECT_NEAR (e, 0.99, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (TheEnginesTimes, SmoothingCoefficientTime,
                          testing::Values (TimeConstantCase{48000.0, 60.0, 2880}, TimeConstantCase{48000.0, 15.0, 720},
                                           TimeConstantCase{48000.0, 250.0, 12000},
                                           TimeConstantCase{44100.0, 20.0, 882},
                                           TimeConstantCase{96000.0, 350.0, 33600}));

TEST (FollowEnvelope, RisesWithTheAttackAndFallsOrHoldsWithTheRelease)
{
    struct Case
    {
        const char* what;
        double input;
        double expected; // from 0.5 with attack 0.5 and release 0.25
    } cases[] = {
        {"input above: attack", 1.0, 0.75},
        {"input equal: release, unchanged", 0.5, 0.5},
        {"input below: release", 0.1, 0.2},
        {"silence: release", 0.0, 0.125},
    };

    for (const auto& c : cases)
    {
        EnvelopeBank bank;
        // Coefficients of 0 make the update return x itself, which sets the slot to 0.5 before
        // each case.
        bank.followEnvelope (7, 0.5, 0.0, 0.0);
        // Worked cases: input 1.0 rises with attack 0.5 to (0.5 − 1)·0.5 + 1 = 0.75; input 0.1
        // falls with release 0.25 to 0.4·0.25 + 0.1 = 0.2; an equal input takes the release branch
        // and stays at 0.5.
        EXPECT_EQ (bank.followEnvelope (7, c.input, 0.5, 0.25), c.expected) << c.what;
        EXPECT_EQ (bank.envelope (7), c.expected) << c.what;
    }
}

TEST (FollowEnvelope, ATailBelowTheNormalRangeEndsAtZero)
{
    EnvelopeBank bank;
    // Sets slot 0 to 1e-300, a small normal value. Each silent step then multiplies it by 0.99,
    // which would cross below the smallest normal double after about 1750 steps; every value must
    // be either zero or normal.
    bank.followEnvelope (0, 1e-300, 0.0, 0.0);
    double e = 1.0;

    for (int n = 0; n < 20000 && e != 0.0; ++n)
    {
        e = bank.followEnvelope (0, 0.0, 0.5, 0.99);
        ASSERT_TRUE (e == 0.0 || e >= std::numeric_limits<double>::min()) << e;
    }

    EXPECT_EQ (e, 0.0);
}

TEST (LevelToDecibels, FloorsSilenceAndConvertsTheRest)
{
    struct Case
    {
        double v, decibels, tolerance;
    } cases[] = {
        {0.0, -160.0, 0.0},    {1e-9, -160.0, 0.0}, {9.99e-9, -160.0, 0.0}, {1e-8, -160.0, 1e-12},
        {1.0, 0.0, 0.0},       {10.0, 20.0, 1e-13}, {0.001, -60.0, 1e-13},  {2.0, 6.020599913279624, 1e-14},
        {1e300, 6000.0, 1e-9},
    };

    for (const auto& c : cases)
        EXPECT_NEAR (levelToDecibels (c.v), c.decibels, c.tolerance) << c.v;
}

TEST (ReleaseTimeRule, RunsFromATransientsShortReleaseToTheLongestForSteadyLevels)
{
    struct Case
    {
        const char* what;
        double rms, peak, releaseMs, tolerance;
    } cases[] = {
        {"digital silence", 0.0, 0.0, 350.0, 0.0},
        {"peak at the RMS", 0.3, 0.3, 350.0, 0.0},
        {"peak below the RMS", 0.3, 0.1, 350.0, 0.0},
        {"large peak over a silent window", 0.0, 1e6, 1.6, 1e-8},
        {"peak at twice the RMS", 0.25, 0.5, 0.5 * 348.4 + 1.6, 0.01}, // the 1e-5 offsets aside
    };

    for (const auto& c : cases)
        EXPECT_NEAR (releaseMsFromLevels (c.rms, c.peak), c.releaseMs, c.tolerance) << c.what;
}

// The window length is 0.4·rate entries, capped at the capacity for 384000 Hz (153600). Zero,
// negative and NaN rates give a single entry.
TEST (RmsWindow, HasFourTenthsOfASecondOfEntriesUpToTheLargestPreparedRate)
{
    struct Case
    {
        double sampleRate;
        int length;
    } cases[] = {
        {44100.0, 17640},
        {48000.0, 19200},
        {96000.0, 38400},
        {384000.0, 153600},
        {768000.0, 153600}, // kept at the prepared capacity rather than allocated on the audio thread
        {0.0, 1},
        {-48000.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {std::numeric_limits<double>::infinity(), 153600},
    };

    for (const auto& c : cases)
    {
        RmsWindow window;
        const double rms = window.updateRmsWindow (0.5, c.sampleRate);
        EXPECT_EQ (window.length(), c.length) << c.sampleRate;
        // One update of 0.5 into an empty window of n entries leaves a sum of 0.25, so the level
        // is √(0.25 / n).
        EXPECT_DOUBLE_EQ (rms, 0.5 / std::sqrt (static_cast<double> (c.length))) << c.sampleRate;
    }
}

// Prepared for one rate, the window has room for that rate's length only: lower rates fit, a higher one
// (met on the audio thread, where nothing may allocate) keeps the room's length.
TEST (RmsWindow, PreparedForARateHasRoomForItsWindowOnly)
{
    struct Case
    {
        double prepared, sampleRate;
        int length;
    } cases[] = {
        {48000.0, 48000.0, 19200},  {48000.0, 44100.0, 17640},    {48000.0, 96000.0, 19200},
        {192000.0, 48000.0, 19200}, {768000.0, 768000.0, 153600}, {0.0, 48000.0, 1},
    };

    for (const auto& c : cases)
    {
        RmsWindow window;
        window.prepare (c.prepared);
        EXPECT_EQ (window.room(), RmsWindow::lengthForSampleRate (c.prepared)) << c.prepared;

        // Built empty at once for the prepared rate, as the first update at it would build it.
        EXPECT_EQ (window.length(), RmsWindow::lengthForSampleRate (c.prepared)) << c.prepared;

        for (int i = 0; i < 3; ++i)
            window.updateRmsWindow (0.5, c.sampleRate);

        EXPECT_EQ (window.length(), c.length) << c.prepared << " then " << c.sampleRate;
        // Four values of 0.25 have been pushed, fewer if the window is shorter, so the level is
        // 0.5·√(min(4, n) / n). For example, prepared at 48000 Hz and then run at 96000 Hz, it
        // stays 19200 long and gives 0.5·√(4 / 19200).
        EXPECT_DOUBLE_EQ (window.updateRmsWindow (0.5, c.sampleRate),
                          0.5 * std::sqrt (std::min (4.0, static_cast<double> (c.length)) / c.length))
            << c.prepared << " then " << c.sampleRate;
    }
}

TEST (RmsWindow, AConstantReachesItsOwnLevelOnceTheWindowIsFull)
{
    RmsWindow window;
    // 17640 entries at 44100 Hz; the level is i·0.09 / n under the root, so it stays below 0.3
    // until the window is full.
    const int n = RmsWindow::lengthForSampleRate (44100.0);
    double rms = 0.0;

    for (int i = 1; i <= n; ++i)
    {
        rms = window.updateRmsWindow (-0.3, 44100.0);

        if (i < n)
        {
            ASSERT_LT (rms, 0.3);
        }
    }

    EXPECT_NEAR (rms, 0.3, 1e-12);

    // Only squares enter the window, so switching the sign of the constant keeps the level at 0.3.
    for (int i = 0; i < n; ++i)
        ASSERT_NEAR (window.updateRmsWindow (0.3, 44100.0), 0.3, 1e-12);
}

TEST (RmsWindow, NeverGoesNegativeWhenALongRunEndsInSilence)
{
    RmsWindow window;
    testSignals::Noise noise (11);

    // Alternates loud and 1e-4 bursts every 1500 samples, so the running sum accumulates rounding
    // residue from adding and removing values of very different size.
    for (int i = 0; i < 200000; ++i)
        window.updateRmsWindow (noise.next() * (i % 3000 < 1500 ? 1.0 : 1e-4), 48000.0);

    for (int i = 0; i < 2 * 19200; ++i)
    {
        const double rms = window.updateRmsWindow (0.0, 48000.0);
        ASSERT_TRUE (rms >= 0.0 && std::isfinite (rms)) << i;

        // Once the window holds only silence, what is left is rounding residue, far below the levels pushed.
        if (i >= 19200)
        {
            ASSERT_LT (rms, 1e-6);
        }
    }
}

TEST (RmsWindow, ASampleRateChangeRebuildsItEmpty)
{
    RmsWindow window;

    for (int i = 0; i < 30000; ++i)
        window.updateRmsWindow (0.8, 44100.0);

    EXPECT_EQ (window.length(), 17640);
    // Switching to 48000 Hz discards the full window of 0.64 squares, so only the new 0.6 counts,
    // divided over 19200 entries.
    EXPECT_DOUBLE_EQ (window.updateRmsWindow (0.6, 48000.0), 0.6 / std::sqrt (19200.0));
    EXPECT_EQ (window.length(), 19200);

    // After clear the length is 0 until the next update rebuilds the window at that update's rate.
    window.clear();
    EXPECT_EQ (window.length(), 0);
    EXPECT_DOUBLE_EQ (window.updateRmsWindow (0.6, 48000.0), 0.6 / std::sqrt (19200.0));
}
