// tarnovell-peer-benchmark: our LV2 plug-in against a peer LV2 plug-in in one host, the framework's own
// LV2 hosting, so that nothing but the two plug-ins differs.
//
//   tarnovell-peer-benchmark loop IN.wav SECONDS OUT.wav
//       repeats IN until OUT lasts SECONDS (32-bit float WAV)
//   tarnovell-peer-benchmark run FILE.wav OUR_URI PEER_URI ROUNDS [OUR_OUTPUT.wav]
//       loads both plug-ins from the bundles on LV2_PATH, sets ours to Bottom 0.7 and Warm 0.4 with
//       both switches on (the peer keeps its defaults), and processes the whole file in 512-sample
//       blocks, alternating the plug-ins for ROUNDS rounds, each run from a fresh start. Prints
//       each run's CPU time and the ratio of the medians, ours / peer. OUR_OUTPUT gets our last
//       run's output, which must equal the renderer's for the same settings.

#include "AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <vector>

namespace
{
constexpr int blockSize = 512;

int fail (const juce::String& message)
{
    std::cerr << "tarnovell-peer-benchmark: " << message << "\n";
    return 1;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1e-9;
}

bool readFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr || reader->numChannels != 2)
        return false;

    sampleRate = reader->sampleRate;
    audio.setSize (2, static_cast<int> (reader->lengthInSamples));
    return reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
}

// Written as the renderer writes its files, so that the two compare byte for byte.
bool writeFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    AtomicWavWriter writer;
    juce::String error;
    return writer.open (file, sampleRate, 2, 32, error) && writer.write (audio, audio.getNumSamples()) &&
           writer.commit (error);
}

int loop (const juce::StringArray& arguments)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::AudioBuffer<float> clip;
    double sampleRate = 0.0;
    if (!readFile (cwd.getChildFile (arguments[1]), clip, sampleRate) || clip.getNumSamples() == 0)
        return fail ("cannot read a stereo file from " + arguments[1]);

    juce::AudioBuffer<float> looped (2, juce::roundToInt (arguments[2].getDoubleValue() * sampleRate));
    for (int done = 0; done < looped.getNumSamples(); done += clip.getNumSamples())
        for (int c = 0; c < 2; ++c)
            looped.copyFrom (c, done, clip, c, 0, std::min (clip.getNumSamples(), looped.getNumSamples() - done));

    return writeFile (cwd.getChildFile (arguments[3]), looped, sampleRate) ? 0 : fail ("cannot write " + arguments[3]);
}

std::unique_ptr<juce::AudioPluginInstance> load (juce::LV2PluginFormat& format, const juce::String& uri,
                                                 double sampleRate, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, uri);
    if (found.isEmpty())
    {
        error = "no LV2 plug-in " + uri + " on LV2_PATH";
        return {};
    }

    auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    if (instance != nullptr)
        instance->enableAllBuses();
    return instance;
}

bool setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalisedValue)
{
    for (auto* parameter : plugin.getParameters())
    {
        if (parameter->getName (64) == name)
        {
            parameter->setValue (normalisedValue);
            return true;
        }
    }
    return false;
}

// One pass over the whole file in blocks from a fresh start, as a host's render does; returns the CPU
// time of the pass, copying in and out included. (Timing each block instead would add two clock
// reads per block, which cost as much as a small plug-in's block on a virtual machine.)
double processFile (juce::AudioPluginInstance& plugin, double sampleRate, const juce::AudioBuffer<float>& file,
                    juce::AudioBuffer<float>& output)
{
    plugin.releaseResources();
    plugin.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (std::max (2, plugin.getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    const auto started = threadCpuSeconds();

    for (int position = 0; position < file.getNumSamples(); position += blockSize)
    {
        const auto count = std::min (blockSize, file.getNumSamples() - position);
        block.clear();
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, file, c, position, count);

        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), count);
        plugin.processBlock (view, midi);

        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, position, view, c, 0, count);
    }

    return threadCpuSeconds() - started;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

int run (const juce::StringArray& arguments)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::AudioBuffer<float> file;
    double sampleRate = 0.0;
    if (!readFile (cwd.getChildFile (arguments[1]), file, sampleRate))
        return fail ("cannot read a stereo file from " + arguments[1]);

    const auto rounds = std::max (1, arguments[4].getIntValue());
    const auto audioSeconds = file.getNumSamples() / sampleRate;

    // The framework's hosting searches the standard folders; LV2_PATH's folders are added to them.
    juce::LV2PluginFormat format;
    format.searchPathsForPlugins (
        juce::FileSearchPath (juce::SystemStats::getEnvironmentVariable ("LV2_PATH", {}).replaceCharacter (':', ';')),
        true);
    juce::String error;
    auto ours = load (format, arguments[2], sampleRate, error);
    if (ours == nullptr)
        return fail (error);
    auto peer = load (format, arguments[3], sampleRate, error);
    if (peer == nullptr)
        return fail (error);

    const std::pair<const char*, float> settings[]{
        {"EnableBottom", 1.0f}, {"EnableWarm", 1.0f}, {"Bottom", 0.7f}, {"Warm", 0.4f}};
    for (const auto& [name, value] : settings)
        if (!setParameter (*ours, name, value))
            return fail (juce::String ("our plug-in has no parameter ") + name);

    juce::AudioBuffer<float> output (2, file.getNumSamples());
    std::vector<double> ourTimes, peerTimes;

    std::cout << "framework's LV2 hosting, " << juce::String (audioSeconds, 1) << " s stereo at " << sampleRate
              << " Hz, blocks of " << blockSize << ":\n";
    for (int round = 0; round < rounds; ++round)
    {
        peerTimes.push_back (processFile (*peer, sampleRate, file, output));
        ourTimes.push_back (processFile (*ours, sampleRate, file, output));
        std::cout << "  round " << round + 1 << ": ours " << juce::String (ourTimes.back(), 3) << " s, peer "
                  << juce::String (peerTimes.back(), 3) << " s\n";
    }

    if (arguments.size() > 5 && !writeFile (cwd.getChildFile (arguments[5]), output, sampleRate))
        return fail ("cannot write " + arguments[5]);

    const auto ourMedian = median (ourTimes);
    const auto peerMedian = median (peerTimes);
    std::cout << "  median CPU time: ours " << juce::String (ourMedian, 3) << " s ("
              << juce::roundToInt (audioSeconds / ourMedian) << "x realtime), peer " << juce::String (peerMedian, 3)
              << " s (" << juce::roundToInt (audioSeconds / peerMedian) << "x realtime)\n"
              << "  ratio ours/peer: " << juce::String (ourMedian / peerMedian, 2) << "\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    if (arguments.size() == 4 && arguments[0] == "loop")
        return loop (arguments);
    if ((arguments.size() == 5 || arguments.size() == 6) && arguments[0] == "run")
        return run (arguments);

    std::cerr << "usage: tarnovell-peer-benchmark loop IN.wav SECONDS OUT.wav\n"
                 "       tarnovell-peer-benchmark run FILE.wav OUR_URI PEER_URI ROUNDS [OUR_OUTPUT.wav]\n";
    return 2;
}
