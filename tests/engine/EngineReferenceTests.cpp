/*
 * Runs EnhancerEngine and ReferenceEnhancer side by side over every scenario from
 * engineScenarios::scenarios(), feeding both the same input samples and the same per-sample
 * settings. Each sample must agree within 1e-12 on both outputs. The engine must return the last
 * channel it wrote, and in mono it must leave the right output untouched. RMS window lengths are
 * compared after each segment and the sixteen envelopes at the end, and the largest difference and
 * the share of bit-identical samples are reported per scenario.
 */
#include "EngineScenarios.h"
#include "EnhancerEngine.h"
#include "ReferenceEnhancer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace
{
using engineScenarios::Scenario;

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

    // Seeded with 99 and advanced only inside settingsAt for automated scenarios, so the settings
    // follow the same sequence as in the pair spelling comparison.
    testSignals::Noise jitter (99);
    double maxDifference = 0.0;
    long identical = 0, total = 0;

    for (const auto& segment : s.segments)
    {
        for (std::size_t i = 0; i < segment.signal.size(); ++i, ++total)
        {
            const auto [bottom, warm, bottomOn, warmOn] =
                engineScenarios::settingsAt (s, total, segment.sampleRate, jitter);

            // Both right outputs start at this value; in mono neither side writes them, so their
            // difference is zero and the engine's must still equal it.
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
            // In mono the engine must return the left output, otherwise the right, as the
            // reference does.
            ASSERT_EQ (engineReturn, s.mono ? engineLeft : engineRight);

            if (s.mono)
            {
                ASSERT_EQ (engineRight, sentinel);
            }

            maxDifference = std::max (maxDifference, difference);
            // Counts samples where both channels compare exactly equal, not merely within the
            // tolerance.
            identical += engineLeft == referenceLeft && engineRight == referenceRight;
        }

        // The reference rebuilds its window at 0.4 s of entries whenever the rate changes (17640
        // at 44100 Hz), so the lengths must match after every segment of a rate-switching
        // scenario.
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

INSTANTIATE_TEST_SUITE_P (LongVariedSignals, EngineAgainstTheLiteralFormulas,
                          testing::ValuesIn (engineScenarios::scenarios()),
                          [] (const auto& testCase) { return testCase.param.name; });
