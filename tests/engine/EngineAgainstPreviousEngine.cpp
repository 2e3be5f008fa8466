// Today's engine against the engine as it was before its per-sample work was rearranged for speed
// (previous-engine/, frozen): every output, return value and carried envelope must have the same bits
// (a not-a-number need only be one),
// over millions of sample pairs that take both through automation of all four parameters, mono, changes
// of sample rate (unusable rates included), resets, the silence after loud input, and inputs that are
// subnormal, huge or not finite.

#include "EngineScenarios.h"
#include "EnhancerEngine.h"
#include "TestSignals.h"
#include "previous-engine/EnhancerEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using testSignals::Stereo;

struct Settings
{
    double bottom, warm;
    bool bottomOn, warmOn, mono;
};

// A stretch of input at one rate; settings are asked for every sample, by its index in the stretch.
struct Stretch
{
    std::string name;
    Stereo signal;
    double sampleRate;
    std::function<Settings (std::size_t)> settings;
    enum class Start
    {
        carryOn,
        reset,
        resetForRate
    } start = Start::carryOn;
};

std::uint64_t bitsOf (double v)
{
    std::uint64_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    return bits;
}

// The same bits, except that any not-a-number equals any other: where both operands of an addition or
// multiplication are not numbers, the processor passes on the first one's sign and payload, and the
// compiler is free to choose the order of such operands (it does: after infinite input the SSE2 spelling's
// outputs turned from +NaN to -NaN when calls were inlined).
bool same (double a, double b) { return bitsOf (a) == bitsOf (b) || (std::isnan (a) && std::isnan (b)); }

Stereo scaled (const Stereo& s, double gain) { return engineScenarios::scaled (s, gain); }

// Every parameter moves on every sample, smoothly with jitter; the switches and mono change at random
// moments, some of them many times a second.
std::function<Settings (std::size_t)> automatedEverySample (double sampleRate, std::uint64_t seed)
{
    auto jitter = std::make_shared<testSignals::Noise> (seed);
    auto state = std::make_shared<Settings> (Settings{0.5, 0.5, true, true, false});

    return [=] (std::size_t i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        auto& s = *state;
        s.bottom = 0.5 + 0.45 * std::sin (testSignals::twoPi * 0.7 * t) + 0.04 * jitter->next();
        s.warm = 0.5 + 0.45 * std::cos (testSignals::twoPi * 1.3 * t) + 0.04 * jitter->next();

        const double flip = jitter->next();

        if (flip > 0.999)
            s.bottomOn = !s.bottomOn;
        else if (flip < -0.999)
            s.warmOn = !s.warmOn;
        else if (std::abs (flip) < 0.0005)
            s.mono = !s.mono;

        return s;
    };
}

// As a host sends automation: new values once per block of 512, jumping between the ends as well.
std::function<Settings (std::size_t)> steppedPerBlock (std::uint64_t seed)
{
    auto jitter = std::make_shared<testSignals::Noise> (seed);
    auto state = std::make_shared<Settings> (Settings{0.0, 1.0, true, true, false});

    return [=] (std::size_t i)
    {
        auto& s = *state;

        if (i % 512 == 0)
        {
            const double a = jitter->next(), b = jitter->next(), c = jitter->next();
            s.bottom = a > 0.6 ? 1.0 : a < -0.6 ? 0.0 : 0.5 + 0.5 * a;
            s.warm = b > 0.6 ? 1.0 : b < -0.6 ? 0.0 : 0.5 + 0.5 * b;
            s.bottomOn = c > -0.8;
            s.warmOn = c < 0.8;
            s.mono = c > 0.3 && c < 0.4;
        }

        return s;
    };
}

std::function<Settings (std::size_t)> fixed (Settings s)
{
    return [s] (std::size_t) { return s; };
}

Stereo constant (std::size_t n, double left, double right)
{
    Stereo s = testSignals::silence (n);
    std::fill (s.left.begin(), s.left.end(), left);
    std::fill (s.right.begin(), s.right.end(), right);
    return s;
}

// Programme with single samples set to `value` every `spacing` samples, alternating sides.
Stereo sprinkled (Stereo s, std::size_t spacing, double value)
{
    for (std::size_t i = spacing / 2; i < s.size(); i += spacing)
        ((i / spacing) % 2 == 0 ? s.left : s.right)[i] = value;

    return s;
}

std::vector<Stretch> stretches()
{
    using namespace testSignals;
    using Start = Stretch::Start;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<Stretch> all;

    // The reference tests' scenarios, among them both switches flipping on every sample.
    for (const auto& scenario : engineScenarios::scenarios())
    {
        auto jitter = std::make_shared<Noise> (99);
        long offset = 0;

        for (const auto& segment : scenario.segments)
        {
            const bool first = offset == 0;
            all.push_back ({scenario.name, segment.signal, segment.sampleRate,
                            [=] (std::size_t i)
                            {
                                const auto s = engineScenarios::settingsAt (scenario, offset + static_cast<long> (i),
                                                                            segment.sampleRate, *jitter);
                                return Settings{s.bottom, s.warm, s.bottomOn, s.warmOn, scenario.mono};
                            },
                            first ? Start::reset : Start::carryOn});
            offset += static_cast<long> (segment.signal.size());
        }
    }

    all.push_back ({"programme, all four automated, 48 kHz", programme (20 * 48000, 48000.0, 21), 48000.0,
                    automatedEverySample (48000.0, 31)});
    all.push_back ({"hot programme, stepped per block, 44.1 kHz", scaled (programme (10 * 44100, 44100.0, 22), 3.0),
                    44100.0, steppedPerBlock (32), Start::resetForRate});
    all.push_back (
        {"noise, stepped per block, 96 kHz", whiteNoise (10 * 96000, 0.7, 23), 96000.0, steppedPerBlock (33)});

    // A change of rate every quarter second, the unusable ones among them, with the state carried across.
    const double rates[] = {22050.0, 44100.0, 1000.0,   48000.0, 96000.0, 0.0,      192000.0,
                            1600.0,  1601.0,  -48000.0, nan,     44100.0, infinity, 48000.0};

    for (int round = 0; round < 4; ++round)
        for (const double rate : rates)
        {
            const double usable = std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
            const auto n = static_cast<std::size_t> (0.25 * usable);
            all.push_back ({"rate switch", programme (n, usable, 40 + static_cast<std::uint64_t> (round)), rate,
                            automatedEverySample (usable, 50 + static_cast<std::uint64_t> (round))});
        }

    all.push_back ({"loud, then the whole silent tail", scaled (programme (48000, 48000.0, 24), 2.0), 48000.0,
                    fixed ({0.6, 0.4, true, true, false}), Start::resetForRate});
    all.push_back ({"silent tail", silence (12 * 48000), 48000.0, automatedEverySample (48000.0, 34)});
    all.push_back ({"quiet programme with subnormal samples",
                    sprinkled (scaled (programme (5 * 48000, 48000.0, 25), 1e-6), 97, 4.9e-324), 48000.0,
                    automatedEverySample (48000.0, 35)});
    all.push_back (
        {"subnormal input only", constant (48000, 1e-310, -2.2e-308), 48000.0, fixed ({1.0, 1.0, true, true, false})});
    all.push_back ({"programme after a reset", programme (5 * 48000, 48000.0, 26), 48000.0,
                    automatedEverySample (48000.0, 36), Start::reset});
    all.push_back ({"huge samples", sprinkled (programme (2 * 48000, 48000.0, 27), 1009, 1e300), 48000.0,
                    fixed ({0.8, 0.9, true, true, false})});
    all.push_back ({"programme after huge samples", programme (2 * 48000, 48000.0, 28), 48000.0,
                    automatedEverySample (48000.0, 37)});
    all.push_back ({"infinite samples", sprinkled (programme (48000, 48000.0, 29), 4801, infinity), 48000.0,
                    fixed ({0.3, 0.2, true, true, true}), Start::resetForRate});
    all.push_back ({"not-a-number samples", sprinkled (programme (48000, 48000.0, 30), 4801, nan), 48000.0,
                    fixed ({0.3, 0.2, true, true, false}), Start::resetForRate});
    return all;
}
} // namespace

TEST (EngineAgainstPreviousEngine, GivesTheSameBitsThroughout)
{
    EnhancerEngine engine;
    previousEngine::EnhancerEngine previous;
    long total = 0;

    auto sameEnvelopes = [&] (const std::string& where)
    {
        for (int slot = 0; slot < 16; ++slot)
            ASSERT_TRUE (same (engine.envelope (slot), previous.envelope (slot)))
                << where << ", envelope " << slot << ": " << engine.envelope (slot) << " against "
                << previous.envelope (slot);

        ASSERT_EQ (engine.rmsWindowLength(), previous.rmsWindowLength()) << where;
        ASSERT_EQ (engine.rmsWindowRoom(), previous.rmsWindowRoom()) << where;
    };

    for (const auto& stretch : stretches())
    {
        if (stretch.start == Stretch::Start::reset)
        {
            engine.reset();
            previous.reset();
        }
        else if (stretch.start == Stretch::Start::resetForRate)
        {
            engine.reset (stretch.sampleRate);
            previous.reset (stretch.sampleRate);
        }

        for (std::size_t i = 0; i < stretch.signal.size(); ++i, ++total)
        {
            const auto s = stretch.settings (i);
            const double l = stretch.signal.left[i], r = stretch.signal.right[i];
            const double untouched = -7.0;
            double ours[2] = {0.0, untouched}, theirs[2] = {0.0, untouched};
            const double ourReturn = engine.processSample (l, r, &ours[0], &ours[1], stretch.sampleRate, s.bottom,
                                                           s.warm, s.bottomOn, s.warmOn, s.mono);
            const double theirReturn = previous.processSample (l, r, &theirs[0], &theirs[1], stretch.sampleRate,
                                                               s.bottom, s.warm, s.bottomOn, s.warmOn, s.mono);

            if (!same (ours[0], theirs[0]) || !same (ours[1], theirs[1]) || !same (ourReturn, theirReturn))
                FAIL() << stretch.name << ", sample " << i << " (" << total << " in all): " << ours[0] << " " << ours[1]
                       << " returned " << ourReturn << ", previously " << theirs[0] << " " << theirs[1] << " returned "
                       << theirReturn;
        }

        sameEnvelopes (stretch.name);
    }

    // Enough for rare paths to be met many times over.
    EXPECT_GT (total, 5000000);
    std::cout << total << " sample pairs, every bit the same\n";
}
