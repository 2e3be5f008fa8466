/*
 * Checks the processor's block loop against the engine and against itself. A harness feeds a
 * signal through processBlock in blocks of a chosen size. Each test compares two such runs, or a
 * run and engineReference, with exact equality. The cases cover mono and stereo, silence, tiny and
 * non-finite samples, switched-off sections, block size, float against double buffers, preparation
 * against reset, empty blocks, huge levels and not-a-number amounts. Several tests call run more
 * than once on one harness, so a later call starts from the state an earlier one left.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

#include <cmath>
#include <limits>

namespace
{
using Signal = std::vector<std::vector<double>>;

// The engine driven directly, sample by sample, as the block loop is meant to drive it.
Signal engineReference (const Signal& input, const ProcessorHarness::Settings& s, double sampleRate)
{
    // A fresh engine, so the reference starts from the same cleared state as a newly prepared
    // harness.
    EnhancerEngine engine;
    // With one channel, both engine inputs read channel 0 and both outputs point at the same
    // output sample.
    const auto mono = input.size() == 1;
    Signal output = input;

    for (size_t i = 0; i < input[0].size(); ++i)
    {
        // Only magnitudes below 1e-8 are zeroed here: NaN and infinities fail the comparison and
        // pass on as they are.
        const auto flush = [] (double x) { return std::abs (x) < 1e-8 ? 0.0 : x; };
        const auto left = flush (input[0][i]);
        const auto right = flush (input[mono ? 0 : 1][i]);
        engine.processSample (left, right, &output[0][i], &output[mono ? 0 : 1][i], sampleRate,
                              static_cast<double> (s.bottom), static_cast<double> (s.warm), s.enableBottom,
                              s.enableWarm, mono);
    }

    return output;
}
} // namespace

// Exact vector equality: the processor must reproduce the direct engine bit for bit, not merely
// closely.
TEST (BlockProcessing, MatchesTheEngineDrivenDirectlyInStereoAndMono)
{
    for (const auto channels : {1, 2})
    {
        const auto input = testSignal (channels, 24000);
        ProcessorHarness harness (channels);
        const auto output = harness.run (input, 512);
        // The reference assumes 48000 Hz, so it matches only while the harness runs at that rate.
        EXPECT_EQ (output, engineReference (input, ProcessorHarness::Settings{}, 48000.0)) << channels << " channel(s)";
    }
}

TEST (BlockProcessing, SilenceAfterPreparationStaysSilent)
{
    ProcessorHarness harness (2);
    // 4096 zero samples in 512-sample blocks, eight blocks, each of which must come out exactly
    // 0.0 with no residue.
    const auto output = harness.run (Signal (2, std::vector<double> (4096, 0.0)), 512);

    for (const auto& channel : output)
        for (const auto sample : channel)
            ASSERT_EQ (sample, 0.0);
}

TEST (BlockProcessing, TinyAndNonFiniteInputsEnterAsSilence)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        double injected;
        bool treatedAsZero;
    };

    // 2e-8 lies above the 1e-8 threshold, so it must reach the engine unchanged, unlike every
    // other case.
    const Case cases[] = {
        {"5e-9", 5e-9, true}, {"-5e-9", -5e-9, true}, {"a denormal", 1e-310, true}, {"NaN", nan, true},
        {"+Inf", inf, true},  {"-Inf", -inf, true},   {"2e-8", 2e-8, false},
    };

    const auto clean = testSignal (2, 9600);

    for (const auto& c : cases)
    {
        auto dirty = clean;
        auto zeroed = clean;
        // 4000 and 4001 fall in one 256-sample block (3840 to 4095), so two bad samples arrive in
        // a row; 100 and 9000 sit alone in their blocks.
        for (auto position : {100, 4000, 4001, 9000})
        {
            dirty[0][static_cast<size_t> (position)] = c.injected;
            dirty[1][static_cast<size_t> (position)] = c.injected;
            zeroed[0][static_cast<size_t> (position)] = c.treatedAsZero ? 0.0 : c.injected;
            zeroed[1][static_cast<size_t> (position)] = c.treatedAsZero ? 0.0 : c.injected;
        }

        // Two fresh harnesses per case, so no state leaks from one case into the next.
        ProcessorHarness dirtyRun (2), zeroedRun (2);
        const auto fromDirty = dirtyRun.run (dirty, 256);
        EXPECT_EQ (fromDirty, zeroedRun.run (zeroed, 256)) << c.what;

        // The dirty harness keeps its state, so this checks that nothing injected lingers into
        // later clean audio.
        const auto after = dirtyRun.run (clean, 256);
        for (const auto& channel : after)
            for (const auto sample : channel)
                ASSERT_TRUE (std::isfinite (sample)) << c.what;
    }
}

TEST (BlockProcessing, AnOffSwitchMakesItsAmountIrrelevant)
{
    const auto input = testSignal (2, 12000);

    for (const auto bottomSwitchOff : {true, false})
    {
        // The conditional operator yields an lvalue here, so each line assigns to the member it
        // picks.
        ProcessorHarness::Settings low, high;
        (bottomSwitchOff ? low.enableBottom : low.enableWarm) = false;
        // Copied before the amounts are set, so the two settings differ only in the switched-off
        // section's amount (0 against 1).
        high = low;
        (bottomSwitchOff ? low.bottom : low.warm) = 0.0f;
        (bottomSwitchOff ? high.bottom : high.warm) = 1.0f;

        ProcessorHarness a (2, 48000.0, 512, low), b (2, 48000.0, 512, high);
        EXPECT_EQ (a.run (input, 512), b.run (input, 512)) << (bottomSwitchOff ? "Bottom" : "Warm");
    }
}

TEST (BlockProcessing, BlockSizeDoesNotChangeTheResult)
{
    const auto input = testSignal (2, 20000);
    // Prepared for 4096-sample blocks, so every tested size fits; 20000 is not a multiple of 7 or
    // 4096, so runs end on a short block.
    ProcessorHarness reference (2, 48000.0, 4096);
    const auto expected = reference.run (input, 4096);

    for (const auto blockSize : {1, 7, 512})
    {
        ProcessorHarness harness (2, 48000.0, 4096);
        EXPECT_EQ (harness.run (input, blockSize), expected) << blockSize;
    }
}

TEST (BlockProcessing, FloatPathAgreesWithTheDoublePathToFloatPrecision)
{
    // Rounded through float first, so both paths start from identical values.
    const auto input = convert<double> (convert<float> (testSignal (2, 20000)));
    ProcessorHarness doubles (2), floats (2);
    const auto expected = doubles.run (input, 512);
    const auto output = floats.run (convert<float> (input), 512);

    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < output[c].size(); ++i)
            ASSERT_EQ (output[c][i], static_cast<float> (expected[c][i])) << c << ":" << i;
}

TEST (BlockProcessing, ASilentFloatBlockCarriesTheTailAndIsNoLongerMarkedSilent)
{
    // Float-exact input, so that both engines carry identical state into the silent block.
    const auto input = convert<double> (convert<float> (testSignal (2, 4800)));
    ProcessorHarness floats (2), doubles (2);
    floats.run (convert<float> (input), 512);
    doubles.run (input, 512);

    juce::AudioBuffer<float> silent (2, 512);
    silent.clear();
    // Confirms the cleared flag starts set, so the later check that it is gone means something.
    ASSERT_TRUE (silent.hasBeenCleared());
    juce::MidiBuffer midi;
    floats.processor.processBlock (silent, midi);

    // The double harness processes 512 zeros from the same state, giving the tail the float block
    // must now carry.
    const auto tail = doubles.run (Signal (2, std::vector<double> (512, 0.0)), 512);
    EXPECT_FALSE (silent.hasBeenCleared());
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (silent.getSample (c, i),
                       static_cast<float> (tail[static_cast<size_t> (c)][static_cast<size_t> (i)]));
}

TEST (BlockProcessing, PreparationClearsTheEngineButAHostResetDoesNot)
{
    const auto first = testSignal (2, 9600);
    const auto second = testSignal (2, 4800);

    ProcessorHarness fresh (2);
    const auto fromFresh = fresh.run (second, 512);

    ProcessorHarness preparedTwice (2);
    preparedTwice.run (first, 512);
    // Preparing twice after use must leave the same state as a harness never used.
    preparedTwice.processor.prepareToPlay (48000.0, 512);
    preparedTwice.processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (preparedTwice.run (second, 512), fromFresh);

    ProcessorHarness withReset (2), withoutReset (2);
    withReset.run (first, 512);
    withoutReset.run (first, 512);
    // reset() alone leaves the engine's state as it was: both harnesses then give the same output.
    withReset.processor.reset();
    EXPECT_EQ (withReset.run (second, 512), withoutReset.run (second, 512));
}

TEST (BlockProcessing, AZeroLengthBlockChangesNothing)
{
    const auto input = testSignal (2, 4800);
    ProcessorHarness plain (2), interrupted (2);
    const auto expected = plain.run (input, 480);

    juce::MidiBuffer midi;
    juce::AudioBuffer<double> empty (2, 0);
    juce::AudioBuffer<float> emptyFloat (2, 0);
    // Empty blocks in both precisions, given before any run, must leave no trace in the later
    // output.
    interrupted.processor.processBlock (empty, midi);
    interrupted.processor.processBlock (emptyFloat, midi);
    EXPECT_EQ (interrupted.run (input, 480), expected);
}

// Half a second at a level no converter produces, then ordinary programme: the absurd passage must
// not leave the engine producing non-finite samples once it has passed through the RMS window.
// Levels up to 1e6 (+120 dBFS) still pass through untouched.
TEST (BlockProcessing, AbsurdInputLevelsLeaveNoLastingDamage)
{
    const auto ordinary = testSignal (2, 48000);

    for (const auto level : {1e6, 1e154, 1e200, std::numeric_limits<double>::max()})
    {
        // Each sample is scaled and clamped to the largest finite double, so the input holds no
        // infinities even at level max().
        auto loud = testSignal (2, 24000);
        for (auto& channel : loud)
            for (auto& sample : channel)
                sample = sample >= 0.0 ? std::min (sample * level, std::numeric_limits<double>::max())
                                       : std::max (sample * level, -std::numeric_limits<double>::max());

        ProcessorHarness harness (2);
        const auto duringLoud = harness.run (loud, 512);
        const auto after = harness.run (ordinary, 512);

        for (const auto& channel : after)
            for (const auto sample : channel)
                ASSERT_TRUE (std::isfinite (sample)) << level;

        // Of the listed levels only 1e6 qualifies: its output must equal the direct engine's.
        if (level <= 1e6)
        {
            EXPECT_EQ (duringLoud, engineReference (loud, ProcessorHarness::Settings{}, 48000.0));
        }
    }
}

TEST (BlockProcessing, ANotANumberAmountFromTheHostLeavesTheSoundAsItWas)
{
    const auto input = testSignal (2, 24000);
    ProcessorHarness reference (2);
    const auto expected = reference.run (input, 480);

    ProcessorHarness automated (2);
    auto output = input;

    // 24000 samples in five parts of 4800; the part bounds assume the length is a multiple of
    // 4800.
    for (size_t start = 0; start < input[0].size(); start += 4800)
    {
        Signal part (2);
        for (size_t c = 0; c < 2; ++c)
            part[c].assign (input[c].begin() + static_cast<long> (start),
                            input[c].begin() + static_cast<long> (start + 4800));

        // NaN goes straight to setValue on both amounts before each part, as a host's automation
        // would send it.
        for (auto* amount : {automated.processor.bottomParam, automated.processor.warmParam})
            static_cast<juce::AudioProcessorParameter&> (*amount).setValue (std::numeric_limits<float>::quiet_NaN());

        // Blocks of 480 match the reference run, so any difference comes from the NaN values
        // alone.
        const auto processed = automated.run (part, 480);
        for (size_t c = 0; c < 2; ++c)
            std::copy (processed[c].begin(), processed[c].end(), output[c].begin() + static_cast<long> (start));
    }

    EXPECT_EQ (output, expected);
}
