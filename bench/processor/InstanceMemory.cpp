// Resident memory per instance: 32 processors prepared at one rate, each given 2 s of stereo audio in
// 512-sample blocks, against the process's resident memory just before they were created. Each rate runs
// in a child process of its own, so that memory one rate's run freed and kept does not hide the next's.
// Run:
//   build/bench/processor/processor_instance_memory

#include "processor/TarnovellAudioProcessor.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
constexpr int numInstances = 32;
constexpr int blockSize = 512;
constexpr double secondsOfAudio = 2.0;

long residentKilobytes()
{
    std::ifstream status ("/proc/self/status");
    std::string key;
    long value = 0;

    while (status >> key)
    {
        if (key == "VmRSS:")
        {
            status >> value;
            return value;
        }

        status.ignore (1 << 16, '\n');
    }

    return -1;
}

int measure (double sampleRate)
{
    // Everything the run needs besides the instances themselves is made before the reference.
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<std::unique_ptr<TarnovellAudioProcessor>> instances;
    instances.reserve (numInstances);

    const long before = residentKilobytes();

    for (int n = 0; n < numInstances; ++n)
    {
        auto processor = std::make_unique<TarnovellAudioProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        instances.push_back (std::move (processor));
    }

    const auto blocks = static_cast<long> (std::ceil (secondsOfAudio * sampleRate / blockSize));

    for (auto& processor : instances)
        for (long b = 0; b < blocks; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (
                        c, i, static_cast<float> (0.5 * std::sin (0.01 * static_cast<double> (b * blockSize + i) + c)));

            processor->processBlock (block, midi);
        }

    const long after = residentKilobytes();
    std::printf ("%6.0f Hz: resident %ld KB before the instances, %ld KB after; %.1f KB per instance\n", sampleRate,
                 before, after, static_cast<double> (after - before) / numInstances);
    std::fflush (stdout);
    return before > 0 && after > 0 ? 0 : 1;
}
} // namespace

int main()
{
    std::printf ("%d instances, %.0f s of audio each in blocks of %d:\n", numInstances, secondsOfAudio, blockSize);
    std::fflush (stdout);
    int failures = 0;

    for (const double rate : {48000.0, 192000.0})
    {
        const pid_t child = fork();

        if (child == 0)
            _exit (measure (rate));

        int status = 1;
        waitpid (child, &status, 0);
        failures += !(WIFEXITED (status) && WEXITSTATUS (status) == 0);
    }

    return failures == 0 ? 0 : 1;
}
