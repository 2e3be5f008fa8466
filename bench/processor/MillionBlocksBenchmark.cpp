// A long session as a host might run it: one million stereo blocks of random sizes (0 to 1024
// samples), single and double precision at random, all four parameters automated at random between
// blocks, and a switch of sample rate (44.1, 48, 96 or 192 kHz, prepared as hosts prepare it) every
// thousand blocks on average. Every output sample must be finite, or the run fails.
//
// Reported: the audio processed, in seconds at the rates it was sent at, and the processing time
// (this thread's CPU time) as a percentage of that real time, in all and at each rate (the cost per
// sample is the same, so 192 kHz takes four times the share of 48 kHz). Run:
//   build/bench/processor/processor_million_blocks_benchmark

#include <benchmark/benchmark.h>

#include "processor/TarnovellAudioProcessor.h"

#include <cmath>
#include <ctime>
#include <iterator>
#include <numeric>
#include <random>

namespace
{
constexpr long numBlocks = 1000000;
constexpr int largestBlock = 1024;
constexpr int inputLength = 1 << 16;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

// Bass, a harmonic and noise at a healthy level, long enough that blocks rarely repeat.
juce::AudioBuffer<double> programme()
{
    juce::AudioBuffer<double> input (2, inputLength);
    juce::Random random (3);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < inputLength; ++i)
            input.setSample (c, i,
                             0.5 * std::sin (0.0072 * i + c) + 0.2 * std::sin (0.029 * i) +
                                 0.05 * (random.nextDouble() - 0.5));

    return input;
}

template <typename Sample>
bool processFinite (TarnovellAudioProcessor& processor, juce::AudioBuffer<Sample>& storage,
                    const juce::AudioBuffer<double>& input, int offset, int size)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < size; ++i)
            storage.setSample (c, i, static_cast<Sample> (input.getSample (c, offset + i)));

    juce::AudioBuffer<Sample> block (storage.getArrayOfWritePointers(), 2, size);
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < size; ++i)
            if (!std::isfinite (block.getSample (c, i)))
                return false;

    return true;
}

void millionBlocks (benchmark::State& state)
{
    static constexpr double rates[] = {44100.0, 48000.0, 96000.0, 192000.0};
    static const char* const rateNames[] = {"percent_at_44k1", "percent_at_48k", "percent_at_96k", "percent_at_192k"};
    const auto input = programme();

    for (auto _ : state)
    {
        TarnovellAudioProcessor processor;
        juce::AudioBuffer<float> floats (2, largestBlock);
        juce::AudioBuffer<double> doubles (2, largestBlock);
        std::mt19937 random (2024);
        std::uniform_int_distribution<int> blockSize (0, largestBlock);
        std::uniform_real_distribution<float> anyValue (0.0f, 1.0f);

        auto rate = rates[1];
        processor.setRateAndBufferSizeDetails (rate, largestBlock);
        processor.prepareToPlay (rate, largestBlock);

        double audioSeconds[4] = {}, cpuSeconds[4] = {};
        std::size_t rateIndex = 1;
        long rateSwitches = 0;

        for (long b = 0; b < numBlocks; ++b)
        {
            if (random() % 1000 == 0)
            {
                rateIndex = random() % 4;
                rate = rates[rateIndex];
                processor.setRateAndBufferSizeDetails (rate, largestBlock);
                processor.prepareToPlay (rate, largestBlock);
                ++rateSwitches;
            }

            for (auto* parameter : processor.getParameters())
                if (random() % 4 == 0)
                    parameter->setValueNotifyingHost (anyValue (random));

            const auto size = blockSize (random);
            const auto offset = static_cast<int> (random() % static_cast<unsigned> (inputLength - largestBlock));
            const auto useFloats = random() % 2 == 0;
            const auto start = threadCpuSeconds();
            const auto finite = useFloats ? processFinite (processor, floats, input, offset, size)
                                          : processFinite (processor, doubles, input, offset, size);
            cpuSeconds[rateIndex] += threadCpuSeconds() - start;

            if (!finite)
            {
                state.SkipWithError ("a block came out not finite");
                return;
            }

            audioSeconds[rateIndex] += size / rate;
        }

        const auto totalAudio = std::accumulate (std::begin (audioSeconds), std::end (audioSeconds), 0.0);
        const auto totalCpu = std::accumulate (std::begin (cpuSeconds), std::end (cpuSeconds), 0.0);
        state.counters["audio_s"] = totalAudio;
        state.counters["cpu_s"] = totalCpu;
        state.counters["percent_of_realtime"] = 100.0 * totalCpu / totalAudio;
        state.counters["rate_switches"] = static_cast<double> (rateSwitches);

        for (std::size_t r = 0; r < 4; ++r)
            state.counters[rateNames[r]] = 100.0 * cpuSeconds[r] / audioSeconds[r];
    }
}

BENCHMARK (millionBlocks)->Name ("Processor/MillionRandomBlocks")->Iterations (1)->Unit (benchmark::kSecond);
} // namespace

BENCHMARK_MAIN();
