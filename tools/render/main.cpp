// tarnovell-render: runs the plug-in's processor offline, the way a host would, on a file or on a
// built-in demo clip.

#include "AudioFiles.h"
#include "DemoClip.h"
#include "EditorSnapshot.h"
#include "OfflineRenderer.h"
#include "RenderOptions.h"
#include "SpectrumAnalyser.h"
#include "SpectrumPlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <unistd.h>

namespace
{
constexpr int exitFailure = 1;
constexpr int exitBadArguments = 2;

int fail (const juce::String& message)
{
    std::cerr << "tarnovell-render: " << message << "\n";
    return exitFailure;
}

void applyOptions (TarnovellAudioProcessor& processor, const RenderOptions& options)
{
    if (options.bottomSwitch)
        *processor.enableBottomParam = *options.bottomSwitch;
    if (options.warmSwitch)
        *processor.enableWarmParam = *options.warmSwitch;
    if (options.bottom)
        processor.bottomParam->setValueNotifyingHost (processor.bottomParam->convertTo0to1 (*options.bottom));
    if (options.warm)
        processor.warmParam->setValueNotifyingHost (processor.warmParam->convertTo0to1 (*options.warm));
}

class ProgressBar
{
public:
    ProgressBar() : enabled (isatty (STDERR_FILENO) != 0) {}

    void show (juce::int64 done, juce::int64 total)
    {
        const auto percent = total > 0 ? static_cast<int> (done * 100 / total) : 100;
        if (! enabled || percent == shownPercent)
            return;

        shownPercent = percent;
        const auto filled = percent * barWidth / 100;
        std::cerr << "\r  rendering [" << std::string (static_cast<size_t> (filled), '#')
                  << std::string (static_cast<size_t> (barWidth - filled), '.') << "] " << percent << "%" << std::flush;
    }

    void finish()
    {
        if (enabled && shownPercent >= 0)
            std::cerr << "\r" << std::string (barWidth + 24, ' ') << "\r" << std::flush;
    }

private:
    static constexpr int barWidth = 40;
    bool enabled;
    int shownPercent = -1;
};

int renderFile (TarnovellAudioProcessor& processor, const RenderOptions& options, const juce::File& input,
                const juce::File& output, const juce::File& plot)
{
    juce::String error;
    auto reader = openAudioInput (input, error);
    if (reader == nullptr)
        return fail (error);

    const auto numChannels = static_cast<int> (reader->numChannels);
    const auto sampleRate = reader->sampleRate;
    const auto length = reader->lengthInSamples;

    AtomicWavWriter writer;
    if (! writer.open (output, sampleRate, numChannels, options.bits, error))
        return fail (error);

    OfflineRenderer renderer (processor, numChannels, sampleRate, options.blockSize, options.singlePrecision);
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    SpectrumAnalyser before, after;
    ProgressBar progress;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (juce::int64 position = 0; position < length;)
    {
        const auto count = static_cast<int> (juce::jmin (static_cast<juce::int64> (options.blockSize), length - position));
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), numChannels, count);
        reader->read (&view, 0, count, position, true, true);

        if (plot != juce::File())
            before.push (view.getArrayOfReadPointers(), numChannels, count);

        renderer.process (view);

        if (plot != juce::File())
            after.push (view.getArrayOfReadPointers(), numChannels, count);

        if (! writer.write (view, count))
        {
            progress.finish();
            return fail ("cannot write " + output.getFullPathName());
        }

        position += count;
        progress.show (position, length);
    }

    progress.finish();
    const auto wallSeconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

    // The plot goes first: if it cannot be written, the render is dropped rather than half delivered.
    if (plot != juce::File()
        && ! writePngAtomically (SpectrumPlot::draw (before.levelsDb(), after.levelsDb(), sampleRate), plot, error))
        return fail (error);

    if (! writer.commit (error))
        return fail (error);

    const auto audioSeconds = static_cast<double> (length) / sampleRate;
    std::cout << "tarnovell-render: " << juce::String (audioSeconds, 2) << " s of audio in "
              << juce::String (wallSeconds, 3) << " s, "
              << juce::String (wallSeconds > 0.0 ? audioSeconds / wallSeconds : 0.0, 1) << "x realtime\n";
    return 0;
}

int renderDemo (TarnovellAudioProcessor& processor, const RenderOptions& options)
{
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.demoDir);
    if (! folder.createDirectory())
        return fail ("cannot create " + folder.getFullPathName());

    const auto dry = folder.getChildFile ("demo-dry.wav");
    const auto processed = folder.getChildFile ("demo-processed.wav");
    const auto plot = options.plotPath.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (options.plotPath)
                                                    : folder.getChildFile ("demo-spectrum.png");

    const auto clip = DemoClip::make();
    juce::String error;
    AtomicWavWriter writer;
    if (! writer.open (dry, DemoClip::sampleRate, clip.getNumChannels(), 32, error) || ! writer.write (clip, clip.getNumSamples())
        || ! writer.commit (error))
        return fail (error.isNotEmpty() ? error : "cannot write " + dry.getFullPathName());

    if (const auto result = renderFile (processor, options, dry, processed, plot); result != 0)
        return result;

    std::cout << "demo input:  " << dry.getFullPathName() << "\n"
              << "demo output: " << processed.getFullPathName() << "\n"
              << "spectrum:    " << plot.getFullPathName() << "\n";
    return 0;
}

int run (const juce::StringArray& arguments)
{
    const auto parsed = parseRenderArguments (arguments);
    if (parsed.error.isNotEmpty())
    {
        std::cerr << "tarnovell-render: " << parsed.error << "\n\n" << renderUsage;
        return exitBadArguments;
    }

    const auto& options = parsed.options;
    if (options.showHelp)
    {
        std::cout << renderUsage;
        return 0;
    }

    if (options.showVersion)
    {
        std::cout << "tarnovell-render " << JucePlugin_VersionString << "\n";
        return 0;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    TarnovellAudioProcessor processor;

    if (options.statePath.isNotEmpty())
    {
        juce::MemoryBlock state;
        if (! cwd.getChildFile (options.statePath).loadFileAsData (state))
            return fail ("cannot read " + options.statePath);
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    applyOptions (processor, options);
    juce::String error;

    if (options.saveStatePath.isNotEmpty())
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        if (! writeFileAtomically (cwd.getChildFile (options.saveStatePath), state.getData(), state.getSize(), error))
            return fail (error);
    }

    if (options.snapshotPath.isNotEmpty() && ! writeEditorSnapshot (processor, cwd.getChildFile (options.snapshotPath), error))
        return fail (error);

    if (options.hasFiles())
    {
        const auto plot = options.plotPath.isNotEmpty() ? cwd.getChildFile (options.plotPath) : juce::File();
        return renderFile (processor, options, cwd.getChildFile (options.inputPath), cwd.getChildFile (options.outputPath), plot);
    }

    return options.wantsDemo() ? renderDemo (processor, options) : 0;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
