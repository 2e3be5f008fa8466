/*
 * Renders one audio file through a processor. It opens the input, then opens an atomic WAV writer
 * at the input's rate and channel count, and reads, processes and writes fixed-size blocks. When a
 * plot is wanted, it feeds spectrum analysers before and after processing. Its output is committed
 * only after every other step has succeeded.
 */
#include "FileRender.h"

#include "AudioFiles.h"
#include "OfflineRenderer.h"
#include "SpectrumAnalyser.h"
#include "SpectrumPlot.h"

FileRenderResult renderFile (TarnovellAudioProcessor& processor, const RenderOptions& options, const juce::File& input,
                             const juce::File& output, const juce::File& plot,
                             const std::function<void (juce::int64, juce::int64)>& onProgress)
{
    FileRenderResult result;
    auto reader = openAudioInput (input, result.error);
    if (reader == nullptr)
        return result;

    const auto numChannels = static_cast<int> (reader->numChannels);
    const auto sampleRate = reader->sampleRate;
    const auto length = reader->lengthInSamples;

    AtomicWavWriter writer;
    if (!writer.open (output, sampleRate, numChannels, options.bits, result.error))
        return result;

    OfflineRenderer renderer (processor, numChannels, sampleRate, options.blockSize, options.singlePrecision);
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    const auto wantsPlot = plot != juce::File();
    SpectrumAnalyser before, after;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (juce::int64 position = 0; position < length;)
    {
        const auto count =
            static_cast<int> (juce::jmin (static_cast<juce::int64> (options.blockSize), length - position));
        // Wraps the block's channel pointers with the length cut to count, so the shorter last
        // block reuses the same memory without copying.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), numChannels, count);
        reader->read (&view, 0, count, position, true, true);

        // Pushed before process, which works in place and overwrites the dry signal.
        if (wantsPlot)
            before.push (view.getArrayOfReadPointers(), numChannels, count);

        renderer.process (view);

        if (wantsPlot)
            after.push (view.getArrayOfReadPointers(), numChannels, count);

        // Returning here skips commit, so nothing appears at output.
        if (!writer.write (view, count))
        {
            result.error = "cannot write " + output.getFullPathName();
            return result;
        }

        position += count;
        if (onProgress)
            onProgress (position, length);
    }

    if (wantsPlot &&
        !writePngAtomically (SpectrumPlot::draw (before.levelsDb(), after.levelsDb(), sampleRate), plot, result.error))
        return result;

    if (!writer.commit (result.error))
        return result;

    // Timing starts only after both files are open. audioSeconds is, for example, 384000 samples
    // at 48 kHz = 8.0 s.
    result.wallSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
    result.audioSeconds = static_cast<double> (length) / sampleRate;
    result.succeeded = true;
    return result;
}

juce::String describeSpeed (double audioSeconds, double wallSeconds)
{
    // 8 s of audio in 0.4 s gives "8.00 s of audio in 0.400 s, 20.0x realtime"; a zero wall time
    // prints 0.0x instead of dividing.
    return juce::String (audioSeconds, 2) + " s of audio in " + juce::String (wallSeconds, 3) + " s, " +
           juce::String (wallSeconds > 0.0 ? audioSeconds / wallSeconds : 0.0, 1) + "x realtime";
}
