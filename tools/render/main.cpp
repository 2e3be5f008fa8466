// tarnovell-render: runs the plug-in's processor offline, the way a host would, on a file or on a
// built-in demo clip.

#include "AudioFiles.h"
#include "BatchRender.h"
#include "DemoClip.h"
#include "EditorSnapshot.h"
#include "FileRender.h"
#include "RenderOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <unistd.h>

namespace
{
// A failure while running exits with 1; a bad command line exits with 2, after printing the usage
// text.
constexpr int exitFailure = 1;
constexpr int exitBadArguments = 2;

// Prints the message with the tool's prefix and returns exitFailure, so callers can write `return
// fail (...)`.
int fail (const juce::String& message)
{
    std::cerr << "tarnovell-render: " << message << "\n";
    return exitFailure;
}

// Only options given on the command line are applied. The switches are written straight to their
// parameters, and the amounts are mapped into the parameter's normalised range before
// setValueNotifyingHost.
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
    // Draws only when stderr is a terminal, so redirected output gets no carriage-return redraws.
    ProgressBar() : enabled (isatty (STDERR_FILENO) != 0) {}

    void show (juce::int64 done, juce::int64 total)
    {
        // A total of 0 counts as complete. The bar is redrawn only when the whole percentage
        // changes.
        const auto percent = total > 0 ? static_cast<int> (done * 100 / total) : 100;
        if (!enabled || percent == shownPercent)
            return;

        shownPercent = percent;
        // For example, 37% fills 37 * 40 / 100 = 14 of the 40 cells.
        const auto filled = percent * barWidth / 100;
        std::cerr << "\r  rendering [" << std::string (static_cast<size_t> (filled), '#')
                  << std::string (static_cast<size_t> (barWidth - filled), '.') << "] " << percent << "%" << std::flush;
    }

    void finish()
    {
        // Overwrites the bar and its label with spaces, but only if something was drawn.
        if (enabled && shownPercent >= 0)
            std::cerr << "\r" << std::string (barWidth + 24, ' ') << "\r" << std::flush;
    }

private:
    static constexpr int barWidth = 40;
    bool enabled;
    int shownPercent = -1;
};

// The bar is cleared before any error or speed line is printed, so they never share a terminal
// line.
int renderSingleFile (TarnovellAudioProcessor& processor, const RenderOptions& options, const juce::File& input,
                      const juce::File& output, const juce::File& plot)
{
    ProgressBar progress;
    const auto result = renderFile (processor, options, input, output, plot,
                                    [&] (juce::int64 done, juce::int64 total) { progress.show (done, total); });
    progress.finish();

    if (!result.succeeded)
        return fail (result.error);

    std::cout << "tarnovell-render: " << describeSpeed (result.audioSeconds, result.wallSeconds) << "\n";
    return 0;
}

// Input and output paths resolve against the working directory. A planBatch error is reported like
// a bad argument (exit 2), and it is checked before the folder is created. renderBatch receives
// setUp rather than a ready processor.
int renderFolder (const RenderOptions& options, const std::function<void (TarnovellAudioProcessor&)>& setUp)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile (options.outputFolder);
    juce::Array<juce::File> inputs;
    for (const auto& path : options.batchInputs)
        inputs.add (cwd.getChildFile (path));

    const auto plan = planBatch (folder, inputs);
    if (plan.error.isNotEmpty())
    {
        std::cerr << "tarnovell-render: " << plan.error << "\n\n" << renderUsage;
        return exitBadArguments;
    }

    if (!folder.createDirectory())
        return fail ("cannot create " + folder.getFullPathName());

    // A jobs value of 0 means one job per CPU, as reported by getNumCpus.
    const auto jobs = options.jobs > 0 ? options.jobs : juce::SystemStats::getNumCpus();
    const auto summary = renderBatch (plan, jobs, options, setUp,
                                      [&] (int index, const FileRenderResult& result)
                                      {
                                          // std::endl flushes each file's line as soon as its
                                          // result is reported.
                                          if (result.succeeded)
                                              std::cout << "  " << plan.outputs[index].getFullPathName() << ": "
                                                        << describeSpeed (result.audioSeconds, result.wallSeconds)
                                                        << std::endl;
                                          else
                                              std::cerr << "tarnovell-render: " << result.error << std::endl;
                                      });

    std::cout << "tarnovell-render: " << summary.rendered << " of " << plan.inputs.size() << " files rendered";
    if (summary.failed > 0)
        std::cout << ", " << summary.failed << " failed";
    std::cout << " (" << jobs << (jobs == 1 ? " job): " : " jobs): ")
              << describeSpeed (summary.audioSeconds, summary.wallSeconds) << "\n";

    // Any failed file makes the whole run exit with 1, even when the others rendered.
    return summary.failed > 0 ? exitFailure : 0;
}

int renderDemo (TarnovellAudioProcessor& processor, const RenderOptions& options)
{
    // Writes the built-in clip as a 32-bit WAV, then renders it like an ordinary IN OUT call. The
    // plot defaults to demo-spectrum.png in the demo folder.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.demoDir);
    if (!folder.createDirectory())
        return fail ("cannot create " + folder.getFullPathName());

    const auto dry = folder.getChildFile ("demo-dry.wav");
    const auto processed = folder.getChildFile ("demo-processed.wav");
    const auto plot = options.plotPath.isNotEmpty()
                          ? juce::File::getCurrentWorkingDirectory().getChildFile (options.plotPath)
                          : folder.getChildFile ("demo-spectrum.png");

    const auto clip = DemoClip::make();
    juce::String error;
    AtomicWavWriter writer;
    // write and commit run only after open succeeds. error can still be empty when write fails,
    // hence the fallback message.
    if (!writer.open (dry, DemoClip::sampleRate, clip.getNumChannels(), 32, error) ||
        !writer.write (clip, clip.getNumSamples()) || !writer.commit (error))
        return fail (error.isNotEmpty() ? error : "cannot write " + dry.getFullPathName());

    if (const auto result = renderSingleFile (processor, options, dry, processed, plot); result != 0)
        return result;

    std::cout << "demo input:  " << dry.getFullPathName() << "\n"
              << "demo output: " << processed.getFullPathName() << "\n"
              << "spectrum:    " << plot.getFullPathName() << "\n";
    return 0;
}

// Parse errors are checked first, then help, then version, so "--help --bogus" reports the error.
// Next come loading the state, setting up the processor, and the optional state save and snapshot.
// Finally at most one render path runs: batch, single file, or demo.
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

    juce::MemoryBlock state;
    // An unreadable --state file stops the run before any processor is created.
    if (options.statePath.isNotEmpty() && !cwd.getChildFile (options.statePath).loadFileAsData (state))
        return fail ("cannot read " + options.statePath);

    // The state block first, then the options given alongside, which win.
    const auto setUp = [&] (TarnovellAudioProcessor& processor)
    {
        if (options.statePath.isNotEmpty())
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        applyOptions (processor, options);
    };

    // The saved state and the snapshot both reflect the state file with the command-line options
    // applied on top.
    TarnovellAudioProcessor processor;
    setUp (processor);
    juce::String error;

    if (options.saveStatePath.isNotEmpty())
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        if (!writeFileAtomically (cwd.getChildFile (options.saveStatePath), saved.getData(), saved.getSize(), error))
            return fail (error);
    }

    if (options.snapshotPath.isNotEmpty() &&
        !writeEditorSnapshot (processor, cwd.getChildFile (options.snapshotPath), error))
        return fail (error);

    if (options.isBatch())
        return renderFolder (options, setUp);

    if (options.hasFiles())
    {
        // Without --plot, an empty File is passed on to renderFile.
        const auto plot = options.plotPath.isNotEmpty() ? cwd.getChildFile (options.plotPath) : juce::File();
        return renderSingleFile (processor, options, cwd.getChildFile (options.inputPath),
                                 cwd.getChildFile (options.outputPath), plot);
    }

    // A call with only --save-state or --snapshot renders nothing and exits with 0.
    return options.wantsDemo() ? renderDemo (processor, options) : 0;
}
} // namespace

int main (int argc, char* argv[])
{
    // JUCE stays initialised for the whole of run and is shut down only after run returns.
    const juce::ScopedJuceInitialiser_GUI framework;
    juce::StringArray arguments;
    // argv[0] is skipped, and each remaining argument is decoded as UTF-8.
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
