// Speed of the engine against the literal reference, measured in the same run:
//
//     <build folder>/bench/engine/engine_benchmark
//
// Each benchmark processes a quarter of a second of stereo programme at 48 kHz per iteration. Besides the
// usual columns every row shows ns per stereo sample pair, the realtime factor at 48 kHz and, for the
// engine, how many times faster it is than the reference with the same parameters and than the previous
// engine (tests/engine/previous-engine: the engine before its per-sample work was rearranged for speed,
// which gives the same bits).
//
// The denormal rows: a loud passage, then the long silence after it. Decaying filters and envelopes
// would pass through subnormal numbers, which cost many times an ordinary operation on most CPUs;
// the tail must instead reach exact zeros. The tail runs twice: bare, so that the engine's own
// guards are what is measured, and under the flush-to-zero mode the processor sets around each
// block, in which subnormals cost nothing. Equal times mean no subnormal is ever computed; the
// ratio against the loud passage shows what the silence costs in all.

#include "EnhancerEngine.h"
#include "ReferenceEnhancer.h"
#include "TestSignals.h"
#include "previous-engine/EnhancerEngine.h"

#include <benchmark/benchmark.h>

#include <pmmintrin.h>
#include <xmmintrin.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr std::size_t pairsPerIteration = 12000;

struct Parameters
{
    std::vector<double> bottom, warm;
    std::vector<bool> bottomEnabled, warmEnabled;
};

// Both effects on at mid-range settings: every stage of the signal path does real work.
Parameters staticParameters()
{
    Parameters p;
    p.bottom.assign (pairsPerIteration, 0.6);
    p.warm.assign (pairsPerIteration, 0.4);
    p.bottomEnabled.assign (pairsPerIteration, true);
    p.warmEnabled.assign (pairsPerIteration, true);
    return p;
}

// Every one of the four parameters takes a new value on every sample: the amounts sweep with jitter,
// the switches flip.
Parameters automatedParameters()
{
    testSignals::Noise jitter (7);
    Parameters p;

    for (std::size_t i = 0; i < pairsPerIteration; ++i)
    {
        const double t = static_cast<double> (i) / static_cast<double> (pairsPerIteration);
        p.bottom.push_back (0.5 + 0.4 * std::sin (testSignals::twoPi * 3.0 * t) + 0.01 * jitter.next());
        p.warm.push_back (0.5 + 0.4 * std::cos (testSignals::twoPi * 5.0 * t) + 0.01 * jitter.next());
        p.bottomEnabled.push_back (i % 2 == 0);
        p.warmEnabled.push_back (i % 2 == 0);
    }

    return p;
}

template <typename Processor> void processAll (benchmark::State& state, const Parameters& parameters)
{
    const auto input = testSignals::programme (pairsPerIteration, sampleRate);
    std::vector<double> outLeft (pairsPerIteration), outRight (pairsPerIteration);
    Processor processor;
    processor.reset();

    for (auto _ : state)
    {
        for (std::size_t i = 0; i < pairsPerIteration; ++i)
            processor.processSample (input.left[i], input.right[i], &outLeft[i], &outRight[i], sampleRate,
                                     parameters.bottom[i], parameters.warm[i], parameters.bottomEnabled[i],
                                     parameters.warmEnabled[i], false);

        benchmark::DoNotOptimize (outLeft.data());
        benchmark::DoNotOptimize (outRight.data());
        benchmark::ClobberMemory();
    }
}

void literalReferenceStatic (benchmark::State& state) { processAll<ReferenceEnhancer> (state, staticParameters()); }

void previousEngineStatic (benchmark::State& state)
{
    processAll<previousEngine::EnhancerEngine> (state, staticParameters());
}

void engineStatic (benchmark::State& state) { processAll<EnhancerEngine> (state, staticParameters()); }

void literalReferenceAutomated (benchmark::State& state)
{
    processAll<ReferenceEnhancer> (state, automatedParameters());
}

void previousEngineAutomated (benchmark::State& state)
{
    processAll<previousEngine::EnhancerEngine> (state, automatedParameters());
}

void engineAutomated (benchmark::State& state) { processAll<EnhancerEngine> (state, automatedParameters()); }

// Twice the programme's level: peaks well above full scale, so every stage works hard.
testSignals::Stereo loudProgramme (std::size_t pairs)
{
    auto loud = testSignals::programme (pairs, sampleRate);

    for (std::size_t i = 0; i < pairs; ++i)
    {
        loud.left[i] *= 2.0;
        loud.right[i] *= 2.0;
    }

    return loud;
}

void loudPassage (benchmark::State& state)
{
    const auto input = loudProgramme (pairsPerIteration);
    std::vector<double> outLeft (pairsPerIteration), outRight (pairsPerIteration);
    EnhancerEngine engine;

    for (auto _ : state)
    {
        for (std::size_t i = 0; i < pairsPerIteration; ++i)
            engine.processSample (input.left[i], input.right[i], &outLeft[i], &outRight[i], sampleRate, 0.6, 0.4, true,
                                  true, false);

        benchmark::DoNotOptimize (outLeft.data());
        benchmark::ClobberMemory();
    }
}

// Half a second of the loud passage (untimed), then ten seconds of silence (timed): the whole decay.
constexpr std::size_t tailPairs = 480000;

// Sets flush-to-zero and denormals-are-zero for its lifetime, as the processor does for a block.
class FlushToZero
{
public:
    FlushToZero() : saved (_mm_getcsr()) { _mm_setcsr (saved | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON); }
    ~FlushToZero() { _mm_setcsr (saved); }

    FlushToZero (const FlushToZero&) = delete;
    FlushToZero& operator= (const FlushToZero&) = delete;

private:
    unsigned int saved;
};

template <bool flushToZero> void silentTailAfterLoudInput (benchmark::State& state)
{
    const auto loud = loudProgramme (24000);
    std::vector<double> outLeft (tailPairs), outRight (tailPairs);
    double lastNonZeroSeconds = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        EnhancerEngine engine;
        double l = 0.0, r = 0.0;

        for (std::size_t i = 0; i < loud.size(); ++i)
            engine.processSample (loud.left[i], loud.right[i], &l, &r, sampleRate, 0.6, 0.4, true, true, false);

        state.ResumeTiming();

        {
            std::optional<FlushToZero> mode;

            if (flushToZero)
                mode.emplace();

            for (std::size_t i = 0; i < tailPairs; ++i)
                engine.processSample (0.0, 0.0, &outLeft[i], &outRight[i], sampleRate, 0.6, 0.4, true, true, false);
        }

        benchmark::DoNotOptimize (outLeft.data());
        benchmark::ClobberMemory();

        std::size_t lastNonZero = 0;
        for (std::size_t i = 0; i < tailPairs; ++i)
            if (outLeft[i] != 0.0 || outRight[i] != 0.0)
                lastNonZero = i + 1;

        if (lastNonZero == tailPairs)
        {
            state.SkipWithError ("the tail never reached exact zeros");
            break;
        }

        lastNonZeroSeconds = static_cast<double> (lastNonZero) / sampleRate;
    }

    state.counters["exact_zero_after_s"] = lastNonZeroSeconds;
}

// Registration order is run order: each reference runs before the engine it is compared with.
BENCHMARK (literalReferenceStatic)->Name ("LiteralReference/StaticParameters")->Unit (benchmark::kMillisecond);
BENCHMARK (previousEngineStatic)->Name ("PreviousEngine/StaticParameters")->Unit (benchmark::kMillisecond);
BENCHMARK (engineStatic)->Name ("Engine/StaticParameters")->Unit (benchmark::kMillisecond);
BENCHMARK (literalReferenceAutomated)->Name ("LiteralReference/AllFourAutomated")->Unit (benchmark::kMillisecond);
BENCHMARK (previousEngineAutomated)->Name ("PreviousEngine/AllFourAutomated")->Unit (benchmark::kMillisecond);
BENCHMARK (engineAutomated)->Name ("Engine/AllFourAutomated")->Unit (benchmark::kMillisecond);
BENCHMARK (loudPassage)->Name ("Denormals/LoudPassage")->Unit (benchmark::kMillisecond);
BENCHMARK (silentTailAfterLoudInput<false>)->Name ("Denormals/SilentTail")->Unit (benchmark::kMillisecond);
BENCHMARK (silentTailAfterLoudInput<true>)->Name ("Denormals/SilentTailFlushToZero")->Unit (benchmark::kMillisecond);

// Adds the per-pair figures and the ratio against the reference run with the same parameters.
class PerPairReporter : public benchmark::ConsoleReporter
{
public:
    PerPairReporter() : ConsoleReporter (OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& reports) override
    {
        auto annotated = reports;

        for (auto& run : annotated)
        {
            if (run.error_occurred || run.iterations == 0)
                continue;

            const auto name = run.benchmark_name();
            const auto slash = name.find ('/');
            const auto processor = name.substr (0, slash);
            const auto parameters = slash == std::string::npos ? std::string() : name.substr (slash + 1);
            const auto isTail = parameters.rfind ("SilentTail", 0) == 0;
            const auto pairs = isTail ? tailPairs : pairsPerIteration;
            const double nsPerPair =
                run.GetAdjustedCPUTime() * nanosecondsPer (run.time_unit) / static_cast<double> (pairs);

            run.counters["ns_per_pair"] = benchmark::Counter (nsPerPair);
            run.counters["realtime_x_48k"] = benchmark::Counter (1.0e9 / (sampleRate * nsPerPair));

            if (processor == "Denormals")
            {
                // The tail against the loud passage, and the bare tail against the flushed one.
                if (parameters == "LoudPassage")
                    loudNsPerPair = nsPerPair;
                else if (loudNsPerPair > 0.0)
                    run.counters["x_of_loud_passage"] = benchmark::Counter (nsPerPair / loudNsPerPair);

                if (parameters == "SilentTail")
                    bareTailNsPerPair = nsPerPair;
                else if (parameters == "SilentTailFlushToZero" && nsPerPair > 0.0)
                    run.counters["bare_x_of_flushed"] = benchmark::Counter (bareTailNsPerPair / nsPerPair);

                continue;
            }

            if (processor == "LiteralReference")
                referenceNsPerPair[parameters] = nsPerPair;
            else if (processor == "PreviousEngine")
                previousNsPerPair[parameters] = nsPerPair;

            run.counters["x_faster_than_reference"] =
                benchmark::Counter (timesFaster (referenceNsPerPair, parameters, nsPerPair));

            if (processor == "Engine")
                run.counters["x_faster_than_previous"] =
                    benchmark::Counter (timesFaster (previousNsPerPair, parameters, nsPerPair));
        }

        ConsoleReporter::ReportRuns (annotated);
    }

private:
    static double timesFaster (const std::map<std::string, double>& than, const std::string& parameters,
                               double nsPerPair)
    {
        const auto found = than.find (parameters);
        return found == than.end() ? 0.0 : found->second / nsPerPair;
    }

    static double nanosecondsPer (benchmark::TimeUnit unit)
    {
        switch (unit)
        {
        case benchmark::kNanosecond:
            return 1.0;
        case benchmark::kMicrosecond:
            return 1.0e3;
        case benchmark::kMillisecond:
            return 1.0e6;
        case benchmark::kSecond:
            return 1.0e9;
        }
        return 1.0;
    }

    std::map<std::string, double> referenceNsPerPair, previousNsPerPair;
    double loudNsPerPair = 0.0;
    double bareTailNsPerPair = 0.0;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    PerPairReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
