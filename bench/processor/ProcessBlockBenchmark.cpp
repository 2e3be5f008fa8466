// What the processor shell costs on top of the engine: processBlock in float and double against a
// bare loop that calls the engine directly on the same samples. Run:
//   build/bench/processor/processor_benchmark

#include <benchmark/benchmark.h>

#include "processor/TarnovellAudioProcessor.h"

#include <cmath>
#include <iostream>
#include <map>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerSecond = static_cast<int> (sampleRate) / blockSize;

template <typename Sample> juce::AudioBuffer<Sample> makeInput()
{
    juce::AudioBuffer<Sample> buffer (2, blockSize);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, static_cast<Sample> (0.4 * std::sin (0.01 * i + c) + 0.05 * random.nextDouble()));
    return buffer;
}

void prepare (TarnovellAudioProcessor& processor)
{
    processor.enableWarmParam->setValueNotifyingHost (1.0f);
    processor.bottomParam->setValueNotifyingHost (0.6f);
    processor.warmParam->setValueNotifyingHost (0.4f);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void reportRate (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["x_realtime"] =
        benchmark::Counter (static_cast<double> (state.iterations()) / blocksPerSecond, benchmark::Counter::kIsRate);
}

template <typename Sample> void processBlock (benchmark::State& state)
{
    TarnovellAudioProcessor processor;
    prepare (processor);
    const auto input = makeInput<Sample>();
    juce::AudioBuffer<Sample> block (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    reportRate (state);
}

// The floor: the same engine calls with fixed settings and no parameter reads, flushing or buffers.
void bareEngineLoop (benchmark::State& state)
{
    EnhancerEngine engine;
    const auto input = makeInput<double>();
    juce::AudioBuffer<double> block (2, blockSize);

    // The same floating-point mode processBlock runs in, so that only the shell's own work differs.
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        auto* left = block.getWritePointer (0);
        auto* right = block.getWritePointer (1);
        for (int i = 0; i < blockSize; ++i)
            engine.processSample (left[i], right[i], left + i, right + i, sampleRate, 0.6, 0.4, true, true, false);
        benchmark::DoNotOptimize (left);
    }

    reportRate (state);
}
} // namespace

BENCHMARK (bareEngineLoop);
BENCHMARK (processBlock<double>);
BENCHMARK (processBlock<float>);

namespace
{
// Prints the usual table, then each processBlock time as a ratio of the bare engine loop's.
class OverheadReporter : public benchmark::ConsoleReporter
{
public:
    OverheadReporter() : ConsoleReporter (OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto bare = cpuTimes.find ("bareEngineLoop");
        if (bare == cpuTimes.end())
            return;

        for (const auto& [name, time] : cpuTimes)
            if (name != bare->first)
                std::cout << name << ": " << time / bare->second << "x the bare engine loop ("
                          << (time / bare->second - 1.0) * 100.0 << "% shell overhead)\n";
    }

private:
    std::map<std::string, double> cpuTimes;
};
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
}
