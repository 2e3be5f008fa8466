#include "EnhancerEngine.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using testSignals::Stereo;

struct Settings
{
    double bottom = 0.6, warm = 0.4;
    bool bottomOn = true, warmOn = true;
};

struct Output
{
    std::vector<double> left, right;
};

Output run (EnhancerEngine& engine, const Stereo& input, double sampleRate, const Settings& s = {}, bool mono = false)
{
    Output out;

    for (std::size_t i = 0; i < input.size(); ++i)
    {
        double l = 0.0, r = 0.0;
        engine.processSample (input.left[i], input.right[i], &l, &r, sampleRate, s.bottom, s.warm, s.bottomOn, s.warmOn,
                              mono);
        out.left.push_back (l);
        out.right.push_back (r);
    }

    return out;
}

Stereo bothChannelsLeft (Stereo s)
{
    s.right = s.left;
    return s;
}
} // namespace

TEST (EngineSilence, AfterAResetGivesExactZeros)
{
    EnhancerEngine engine;

    for (const double rate : {48000.0, 44100.0})
    {
        const auto out = run (engine, testSignals::silence (48000), rate, Settings{1.0, 1.0, true, true});

        for (std::size_t i = 0; i < out.left.size(); ++i)
        {
            ASSERT_EQ (out.left[i], 0.0) << i;
            ASSERT_EQ (out.right[i], 0.0) << i;
        }
    }

    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (engine.envelope (slot), 0.0) << slot;
}

// Evaluated literally and without the processor's flush-to-zero mode, the formulas let the level envelopes
// decay into subnormal numbers; after about 40 s of silence the thresholds sink towards -6000 dB, the warm
// band's make-up gain overflows and every later output is NaN. The engine ends such decays at zero instead.
TEST (EngineSilence, AMinuteOfSilenceAfterABurstEndsInTheStartingState)
{
    EnhancerEngine engine, fresh;
    run (engine, testSignals::programme (24000, 48000.0), 48000.0);

    const auto tail = run (engine, testSignals::silence (60 * 48000), 48000.0);
    std::size_t lastNonZero = 0;

    for (std::size_t i = 0; i < tail.left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (tail.left[i]) && std::isfinite (tail.right[i])) << i;

        if (tail.left[i] != 0.0 || tail.right[i] != 0.0)
            lastNonZero = i;
    }

    EXPECT_LT (lastNonZero, static_cast<std::size_t> (5 * 48000)) << "outputs reach exact zeros";

    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (engine.envelope (slot), 0.0) << slot;

    // Only rounding residue in the RMS window's running sum is left to tell it from a new engine.
    const auto input = testSignals::programme (48000, 48000.0, 5);
    const auto again = run (engine, input, 48000.0);
    const auto expected = run (fresh, input, 48000.0);

    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (again.left[i], expected.left[i], 1e-9) << i;
}

TEST (EngineStereo, IdenticalChannelsComeOutIdentical)
{
    const auto input = bothChannelsLeft (testSignals::programme (2 * 48000, 48000.0));

    for (const auto& s : {Settings{}, Settings{0.0, 0.0, true, false}, Settings{1.0, 1.0, true, true}})
    {
        EnhancerEngine engine;
        const auto out = run (engine, input, 48000.0, s);

        for (std::size_t i = 0; i < out.left.size(); ++i)
            ASSERT_EQ (out.left[i], out.right[i]) << i;
    }
}

// In mono the right-side stage outputs stay at zero, so the mid is half of what the same signal gives in
// stereo with identical channels; the output stage's envelope, which follows the mid, shows it exactly.
TEST (EngineMono, LeavesOutRightUntouchedAndFeedsHalfTheMid)
{
    const auto input = bothChannelsLeft (testSignals::programme (2 * 48000, 48000.0));
    EnhancerEngine mono, stereo;

    for (std::size_t i = 0; i < input.size(); ++i)
    {
        double monoLeft = 0.0, untouched = 42.0, stereoLeft = 0.0, stereoRight = 0.0;
        const double returned = mono.processSample (input.left[i], input.right[i], &monoLeft, &untouched, 48000.0, 0.7,
                                                    0.5, true, true, true);
        stereo.processSample (input.left[i], input.right[i], &stereoLeft, &stereoRight, 48000.0, 0.7, 0.5, true, true,
                              false);

        ASSERT_EQ (untouched, 42.0);
        ASSERT_EQ (returned, monoLeft);
        ASSERT_EQ (mono.envelope (5), 0.5 * stereo.envelope (5)) << i;
        ASSERT_EQ (mono.envelope (13), 0.5 * stereo.envelope (13)) << i;

        // Filters and band envelopes run on both inputs as in stereo.
        ASSERT_EQ (mono.envelope (2), stereo.envelope (2));
        ASSERT_EQ (mono.envelope (10), stereo.envelope (10));
    }
}

TEST (EngineSampleRate, SwitchingFrom44100To48000RebuildsTheWindowAt19200Entries)
{
    EnhancerEngine engine;
    EXPECT_EQ (engine.rmsWindowLength(), 0);

    run (engine, testSignals::programme (44100, 44100.0), 44100.0);
    EXPECT_EQ (engine.rmsWindowLength(), 17640);

    run (engine, testSignals::programme (100, 48000.0), 48000.0);
    EXPECT_EQ (engine.rmsWindowLength(), 19200);

    engine.reset();
    EXPECT_EQ (engine.rmsWindowLength(), 0);
}

TEST (EngineSampleRate, UnusableRatesGiveSilenceAndLeaveTheStateAsItWas)
{
    const auto input = testSignals::programme (48000, 48000.0);
    const auto firstHalf = [&]
    {
        Stereo s;
        s.left.assign (input.left.begin(), input.left.begin() + 24000);
        s.right.assign (input.right.begin(), input.right.begin() + 24000);
        return s;
    }();
    const auto secondHalf = [&]
    {
        Stereo s;
        s.left.assign (input.left.begin() + 24000, input.left.end());
        s.right.assign (input.right.begin() + 24000, input.right.end());
        return s;
    }();

    EnhancerEngine undisturbed;
    run (undisturbed, firstHalf, 48000.0);
    const auto expected = run (undisturbed, secondHalf, 48000.0);

    // Below 1600 Hz the high band's 800 Hz corner lies above the Nyquist frequency: such rates once made
    // every output not-a-number (2.95e-39 came from a fuzzed host).
    for (const double badRate : {0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(), 2.95e-39, 1.0, 1000.0, 1595.0, 1600.0})
    {
        EnhancerEngine engine;
        run (engine, firstHalf, 48000.0);
        const auto silent = run (engine, testSignals::programme (500, 48000.0), badRate);

        for (std::size_t i = 0; i < silent.left.size(); ++i)
            ASSERT_TRUE (silent.left[i] == 0.0 && silent.right[i] == 0.0) << badRate;

        EXPECT_EQ (run (engine, secondHalf, 48000.0).left, expected.left) << badRate;
    }
}

TEST (EngineSampleRate, LowButUsableRatesGiveFiniteOutputForLoudInput)
{
    // Full-scale noise with both lifts at their maximum, just above the lowest usable rate and at the
    // lowest rates hosts offer.
    for (const double lowRate : {1600.5, 1650.0, 2000.0, 4000.0, 8000.0})
    {
        testSignals::Noise noise (3);
        EnhancerEngine engine;

        for (int i = 0; i < 100000; ++i)
        {
            double left = 0.0, right = 0.0;
            engine.processSample (noise.next(), noise.next(), &left, &right, lowRate, 1.0, 1.0, true, true, false);
            ASSERT_TRUE (std::isfinite (left) && std::isfinite (right)) << lowRate << " Hz, sample " << i;
        }
    }
}

TEST (EngineSwitches, AnOffSwitchMakesItsAmountIrrelevant)
{
    const auto input = testSignals::programme (48000, 48000.0);

    for (const bool bottomSwitch : {true, false})
    {
        Output first;

        for (const double amount : {0.0, 0.37, 1.0})
        {
            Settings s;
            (bottomSwitch ? s.bottomOn : s.warmOn) = false;
            (bottomSwitch ? s.bottom : s.warm) = amount;

            EnhancerEngine engine;
            const auto out = run (engine, input, 48000.0, s);

            if (amount == 0.0)
                first = out;
            else
            {
                EXPECT_EQ (out.left, first.left) << (bottomSwitch ? "Bottom" : "Warm") << " amount " << amount;
                EXPECT_EQ (out.right, first.right) << (bottomSwitch ? "Bottom" : "Warm") << " amount " << amount;
            }
        }
    }
}

TEST (EngineSwitches, WithBothOffTheLowEndIsStillProcessed)
{
    EnhancerEngine engine;
    const auto input = testSignals::sine (48000, 48000.0, 50.0, 0.5);
    const auto out = run (engine, input, 48000.0, Settings{0.5, 0.5, false, false});
    double largest = 0.0;

    for (std::size_t i = 0; i < input.size(); ++i)
        largest = std::max (largest, std::abs (out.left[i] - input.left[i]));

    EXPECT_GT (largest, 0.01);
}

TEST (EngineReset, StartsOverLikeANewEngine)
{
    const auto input = testSignals::programme (48000, 48000.0);
    EnhancerEngine used, fresh;
    run (used, testSignals::programme (30000, 44100.0, 3), 44100.0, Settings{1.0, 0.2, true, true});
    used.reset();

    const auto a = run (used, input, 48000.0);
    const auto b = run (fresh, input, 48000.0);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

// An engine reset for one rate holds that rate's window only, yet gives every bit the engine with room
// for all rates gives, at that rate and at lower ones met without a new reset. A higher rate met that way
// keeps the room: its window is shorter than 0.4 s there, and only there does the output differ.
TEST (EngineSampleRate, AResetForARateHoldsOnlyItsWindowAndChangesNoOutputBit)
{
    const double rates[] = {44100.0, 48000.0, 96000.0, 192000.0};

    for (const double prepared : rates)
    {
        EnhancerEngine sized, roomy;
        sized.reset (prepared);
        EXPECT_EQ (sized.rmsWindowRoom(), static_cast<int> (0.4 * prepared));
        EXPECT_EQ (roomy.rmsWindowRoom(), 153600);

        for (const double rate : {prepared, 44100.0, prepared})
        {
            const auto input = testSignals::programme (static_cast<int> (rate / 2), rate);
            const auto a = run (sized, input, rate), b = run (roomy, input, rate);
            ASSERT_EQ (a.left, b.left) << prepared << " then " << rate;
            ASSERT_EQ (a.right, b.right) << prepared << " then " << rate;
        }

        if (prepared < 192000.0)
        {
            const auto input = testSignals::programme (96000, 192000.0);
            EXPECT_NE (run (sized, input, 192000.0).left, run (roomy, input, 192000.0).left) << prepared;
            EXPECT_EQ (sized.rmsWindowLength(), static_cast<int> (0.4 * prepared));
        }
    }
}
