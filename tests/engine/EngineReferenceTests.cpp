#include "EnhancerEngine.h"
#include "ReferenceEnhancer.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using testSignals::Stereo;

struct Segment
{
    Stereo signal;
    double sampleRate;
};

struct Scenario
{
    std::string name;
    std::vector<Segment> segments;
    double bottom, warm;
    bool bottomOn, warmOn;
    bool automated; // all four parameters take a new value every sample
    bool mono;
};

Stereo scaled (Stereo s, double gain)
{
    for (auto* channel : {&s.left, &s.right})
        for (auto& x : *channel)
            x *= gain;

    return s;
}

Stereo joined (std::vector<Stereo> parts)
{
    Stereo all;

    for (const auto& p : parts)
        all.append (p);

    return all;
}

std::vector<Scenario> scenarios()
{
    using namespace testSignals;
    return {
        {"bass_line_both_effects_48k", {{programme (4 * 48000, 48000.0), 48000.0}}, 0.6, 0.4, true, true, false, false},
        {"bass_line_default_settings_44k",
         {{programme (3 * 44100, 44100.0, 2), 44100.0}},
         0.0,
         0.0,
         true,
         false,
         false,
         false},
        {"noise_everything_full_96k", {{whiteNoise (3 * 48000, 0.5, 3), 96000.0}}, 1.0, 1.0, true, true, false, false},
        {"transients_and_silence_tails",
         {{joined ({clicks (2 * 44100, 33075, 0.9), silence (2 * 44100)}), 44100.0}},
         0.8,
         0.5,
         true,
         true,
         false,
         false},
        {"sample_rate_switches",
         {{programme (44100, 44100.0, 4), 44100.0},
          {programme (48000, 48000.0, 5), 48000.0},
          {programme (48000, 96000.0, 6), 96000.0},
          {programme (11025, 22050.0, 7), 22050.0},
          {programme (44100, 44100.0, 8), 44100.0}},
         0.5,
         0.5,
         true,
         true,
         false,
         false},
        {"all_four_parameters_every_sample",
         {{programme (3 * 48000, 48000.0, 9), 48000.0}},
         0.0,
         0.0,
         true,
         true,
         true,
         false},
        {"mono", {{programme (3 * 48000, 48000.0, 10), 48000.0}}, 0.7, 0.6, true, true, false, true},
        {"hot_then_quiet_then_silent",
         {{joined ({scaled (programme (48000, 48000.0, 11), 3.0), scaled (programme (48000, 48000.0, 12), 1e-6),
                    silence (2 * 48000)}),
           48000.0}},
         0.9,
         0.9,
         true,
         true,
         false,
         false},
    };
}

class EngineAgainstTheLiteralFormulas : public testing::TestWithParam<Scenario>
{
};
} // namespace

TEST_P (EngineAgainstTheLiteralFormulas, StaysWithinTheAllowedDifference)
{
    const auto& s = GetParam();
    EnhancerEngine engine;
    ReferenceEnhancer reference;
    reference.reset();

    testSignals::Noise jitter (99);
    double maxDifference = 0.0;
    long identical = 0, total = 0;

    for (const auto& segment : s.segments)
    {
        for (std::size_t i = 0; i < segment.signal.size(); ++i, ++total)
        {
            double bottom = s.bottom, warm = s.warm;
            bool bottomOn = s.bottomOn, warmOn = s.warmOn;

            if (s.automated)
            {
                const double t = static_cast<double> (total) / segment.sampleRate;
                bottom = 0.5 + 0.45 * std::sin (testSignals::twoPi * 0.7 * t) + 0.04 * jitter.next();
                warm = 0.5 + 0.45 * std::cos (testSignals::twoPi * 1.3 * t) + 0.04 * jitter.next();
                bottomOn = total % 2 == 0;
                warmOn = total % 2 == 1;
            }

            const double sentinel = -7.0;
            double engineLeft = 0.0, engineRight = sentinel, referenceLeft = 0.0, referenceRight = sentinel;
            const double l = segment.signal.left[i], r = segment.signal.right[i];
            const double engineReturn = engine.processSample (l, r, &engineLeft, &engineRight, segment.sampleRate,
                                                              bottom, warm, bottomOn, warmOn, s.mono);
            reference.processSample (l, r, &referenceLeft, &referenceRight, segment.sampleRate, bottom, warm, bottomOn,
                                     warmOn, s.mono);

            const double difference =
                std::max (std::abs (engineLeft - referenceLeft), std::abs (engineRight - referenceRight));
            ASSERT_TRUE (difference <= 1e-12) << "sample " << total << ": " << engineLeft << " " << engineRight
                                              << " against " << referenceLeft << " " << referenceRight;
            ASSERT_EQ (engineReturn, s.mono ? engineLeft : engineRight);

            if (s.mono)
            {
                ASSERT_EQ (engineRight, sentinel);
            }

            maxDifference = std::max (maxDifference, difference);
            identical += engineLeft == referenceLeft && engineRight == referenceRight;
        }

        EXPECT_EQ (engine.rmsWindowLength(), reference.rmsWindowLength());
    }

    // The envelopes are carried state: they must track the reference too, not only the outputs.
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_NEAR (engine.envelope (slot), reference.envelope (slot), 1e-12 * (1.0 + reference.envelope (slot)))
            << "slot " << slot;

    RecordProperty ("max_difference", std::to_string (maxDifference));
    std::cout << "[ " << s.name << " ] " << total << " samples, max difference " << maxDifference << ", "
              << 100.0 * static_cast<double> (identical) / static_cast<double> (total) << " % bit-identical\n";
}

INSTANTIATE_TEST_SUITE_P (LongVariedSignals, EngineAgainstTheLiteralFormulas, testing::ValuesIn (scenarios()),
                          [] (const auto& testCase) { return testCase.param.name; });
