// Speed of the engine against the literal reference, measured in the same run:
//
//     <build folder>/bench/engine/engine_benchmark
//
// Each benchmark processes a quarter of a second of stereo programme at 48 kHz per iteration. Besides the
// usual columns every row shows ns per stereo sample pair, the realtime factor at 48 kHz and, for the
// engine, how many times faster it is than the reference with the same parameters.

#include "EnhancerEngine.h"
#include "ReferenceEnhancer.h"
#include "TestSignals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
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

void engineStatic (benchmark::State& state) { processAll<EnhancerEngine> (state, staticParameters()); }

void literalReferenceAutomated (benchmark::State& state)
{
    processAll<ReferenceEnhancer> (state, automatedParameters());
}

void engineAutomated (benchmark::State& state) { processAll<EnhancerEngine> (state, automatedParameters()); }

// Registration order is run order: each reference runs before the engine it is compared with.
BENCHMARK (literalReferenceStatic)->Name ("LiteralReference/StaticParameters")->Unit (benchmark::kMillisecond);
BENCHMARK (engineStatic)->Name ("Engine/StaticParameters")->Unit (benchmark::kMillisecond);
BENCHMARK (literalReferenceAutomated)->Name ("LiteralReference/AllFourAutomated")->Unit (benchmark::kMillisecond);
BENCHMARK (engineAutomated)->Name ("Engine/AllFourAutomated")->Unit (benchmark::kMillisecond);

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

            const double nsPerPair =
                run.GetAdjustedCPUTime() * nanosecondsPer (run.time_unit) / static_cast<double> (pairsPerIteration);
            const auto name = run.benchmark_name();
            const auto slash = name.find ('/');
            const auto processor = name.substr (0, slash);
            const auto parameters = slash == std::string::npos ? std::string() : name.substr (slash + 1);

            if (processor == "LiteralReference")
                referenceNsPerPair[parameters] = nsPerPair;

            const auto reference = referenceNsPerPair.find (parameters);
            const double timesFaster = reference == referenceNsPerPair.end() ? 0.0 : reference->second / nsPerPair;

            run.counters["ns_per_pair"] = benchmark::Counter (nsPerPair);
            run.counters["realtime_x_48k"] = benchmark::Counter (1.0e9 / (sampleRate * nsPerPair));
            run.counters["x_faster_than_reference"] = benchmark::Counter (timesFaster);
        }

        ConsoleReporter::ReportRuns (annotated);
    }

private:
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

    std::map<std::string, double> referenceNsPerPair;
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
