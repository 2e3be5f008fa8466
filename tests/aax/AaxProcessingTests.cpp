// Audio through the native process callback: mono and stereo blocks of several sizes give what the
// processor driven directly gives (bit for bit from the same compiler); with the master bypass on,
// the input comes out unchanged.

#include "AaxReferences.h"
#include "AaxTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
// Sizes a native host uses (up to 1024), and odd ones, so that block edges fall everywhere.
const std::vector<int> blockSizes{1024, 1, 64, 333, 512, 7, 1000};

const HarnessSettings settings{true, true, 0.6f, 0.4f};

void applyThroughHost (AaxPluginInstance& instance, const HarnessSettings& s)
{
    instance.setParameter ("tnEnableBottom", s.enableBottom ? 1.0 : 0.0);
    instance.setParameter ("tnEnableWarm", s.enableWarm ? 1.0 : 0.0);
    instance.setParameter ("tnBottom", static_cast<double> (s.bottom));
    instance.setParameter ("tnWarm", static_cast<double> (s.warm));
}

// Counts samples further apart than `tolerance`; a sample that is not a number always counts.
size_t samplesApart (const FloatSignal& a, const FloatSignal& b, float tolerance = 0.0f)
{
    size_t apart = 0;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            apart += std::abs (a[c][i] - b[c][i]) <= tolerance ? 0 : 1;
    return apart;
}

float largestDifference (const FloatSignal& a, const FloatSignal& b)
{
    float largest = 0.0f;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            largest = std::max (largest, std::abs (a[c][i] - b[c][i]));
    return largest;
}
} // namespace

TEST (AaxProcessing, MonoAndStereoBlocksEqualTheProcessorDrivenDirectly)
{
    for (const auto channels : {1, 2})
    {
        const auto input = referenceSignal (channels, 48000);
        auto throughHost = input;

        const auto instance = aaxInstance (channels);
        applyThroughHost (*instance, settings);
        instance->process (throughHost, blockSizes);

        const auto direct = processedByTheProcessor (input, settings, blockSizes);
        std::printf ("%d channel(s): largest difference from the processor %g\n", channels,
                     static_cast<double> (largestDifference (throughHost, direct)));
        ASSERT_EQ (direct.size(), throughHost.size());
        EXPECT_EQ (samplesApart (throughHost, direct, processingTolerance), 0u) << channels << " channel(s)";
        EXPECT_GT (samplesApart (throughHost, input), input[0].size() / 2) << channels << " channel(s): processed";
    }
}

TEST (AaxProcessing, MasterBypassPassesTheInputThroughFromTheNextBlock)
{
    const auto input = referenceSignal (2, 24000);
    const auto instance = aaxInstance (2);
    applyThroughHost (*instance, settings);

    auto firstPart = input, bypassedPart = input, lastPart = input;
    instance->process (firstPart, {512});

    instance->setParameter (masterBypassId, 1.0);
    instance->process (bypassedPart, {512});

    instance->setParameter (masterBypassId, 0.0);
    instance->process (lastPart, {512});

    EXPECT_GT (samplesApart (firstPart, input), input[0].size() / 2) << "before the bypass";
    EXPECT_EQ (samplesApart (bypassedPart, input), 0u) << "bypassed";
    EXPECT_GT (samplesApart (lastPart, input), input[0].size() / 2) << "after the bypass";
}
