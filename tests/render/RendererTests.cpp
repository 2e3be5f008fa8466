/*
 * Each test runs the renderer program as a shell child process inside a fresh temporary folder and
 * judges it by its exit code, its combined output text and the files it leaves behind. Inputs are
 * written with the framework's WAV and AIFF writers and read back through the basic format
 * manager. The fixture creates the folder in SetUp and deletes it in TearDown, so relative paths
 * in the arguments resolve there. Rendered audio is compared with the processor harness driven
 * directly, saved state with the host's own bytes, and batch output with single-file renders byte
 * for byte.
 */
#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
// Output holds standard output and standard error together, because the command redirects one into
// the other.
struct Result
{
    int exitCode;
    juce::String output;
};

// Each argument is wrapped in single quotes so the shell passes spaces, as in "a folder", through
// unchanged. The wait is capped at 60 seconds.
Result runRenderer (juce::StringArray arguments, const juce::File& workingDirectory)
{
    // ChildProcess has no working-directory argument, so relative paths go through a shell's cd.
    juce::String command = "cd " + workingDirectory.getFullPathName().quoted ('\'') + " && " +
                           juce::String (TARNOVELL_RENDER_PATH).quoted ('\'');
    for (const auto& argument : arguments)
        command << " " << argument.quoted ('\'');
    // Merging standard error lets tests check error messages and the usage text in the same string
    // as normal reports.
    command << " 2>&1";

    juce::ChildProcess process;
    EXPECT_TRUE (process.start (juce::StringArray{"/bin/sh", "-c", command}));
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return {static_cast<int> (process.getExitCode()), output};
}

// The signal must have at least one channel, because the frame count is taken from its first
// channel.
void writeAudio (juce::AudioFormat& format, const juce::File& file, const std::vector<std::vector<float>>& signal,
                 double sampleRate, int bits)
{
    // The file is deleted first because the framework's file output stream writes at the end of an
    // existing file, which would append to an earlier render.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (signal.size()), bits, {}, 0));
    ASSERT_NE (writer, nullptr);
    // The writer owns the stream only once it has been created. Releasing the stream only after
    // the null check means a failed writer still leaves the unique pointer to delete the stream.
    stream.release();

    std::vector<const float*> channels;
    for (const auto& channel : signal)
        channels.push_back (channel.data());
    // The buffer refers to the signal's own samples without copying them. The const_cast is needed
    // only because the constructor takes non-const pointers; the writer only reads them. The file
    // is complete once the writer is destroyed on return.
    juce::AudioBuffer<float> buffer (const_cast<float**> (channels.data()), static_cast<int> (channels.size()),
                                     static_cast<int> (signal[0].size()));
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
}

// Bits default to 32, which the WAV writer stores as float, so the samples come back exactly.
void writeWav (const juce::File& file, const std::vector<std::vector<float>>& signal, double sampleRate, int bits = 32)
{
    juce::WavAudioFormat wav;
    writeAudio (wav, file, signal, sampleRate, bits);
}

// Returns an empty signal for a missing or unreadable file, and then leaves both out-parameters
// untouched. The batch failure test uses that empty result to tell whether an output exists.
std::vector<std::vector<float>> readWav (const juce::File& file, double* sampleRate = nullptr, int* bits = nullptr)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};

    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    if (bits != nullptr)
        *bits = static_cast<int> (reader->bitsPerSample);

    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels),
                                     static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);

    std::vector<std::vector<float>> signal;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        signal.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + buffer.getNumSamples());
    return signal;
}

class Renderer : public testing::Test
{
protected:
    juce::TemporaryFile folderName;
    juce::File folder;

    // The TemporaryFile only supplies a unique path; a directory is made at that path.
    void SetUp() override
    {
        folder = folderName.getFile();
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }
};
} // namespace

TEST_F (Renderer, OutputEqualsTheProcessorDrivenDirectly)
{
    struct Case
    {
        int channels;
        const char* precision;
        int block;
        double sampleRate;
    };

    // A block of 333 divides neither 30000 nor a power of two, so the last block is partial.
    // Single precision is tried at a third rate.
    const Case cases[] = {{2, "double", 333, 48000.0}, {1, "double", 512, 44100.0}, {2, "single", 64, 96000.0}};
    // These values match the command-line options below field by field: bottom off at 0.5, warm on
    // at 0.3.
    const HarnessSettings settings{false, true, 0.5f, 0.3f};

    for (const auto& c : cases)
    {
        const auto input = convert<float> (testSignal (c.channels, 30000, c.sampleRate));
        writeWav (folder.getChildFile ("in.wav"), input, c.sampleRate);

        const auto result =
            runRenderer ({"--bottom-switch", "off", "--bottom", "0.5", "--warm", "0.3", "--warm-switch", "on",
                          "--block", juce::String (c.block), "--precision", c.precision, "in.wav", "out.wav"},
                         folder);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        // The renderer reports its speed relative to real time on success.
        EXPECT_TRUE (result.output.contains ("x realtime")) << result.output;

        double sampleRate = 0.0;
        int bits = 0;
        const auto rendered = readWav (folder.getChildFile ("out.wav"), &sampleRate, &bits);
        EXPECT_EQ (sampleRate, c.sampleRate);
        // Without --bits the renderer writes 32-bit output.
        EXPECT_EQ (bits, 32);

        ProcessorHarness harness (c.channels, c.sampleRate, c.block, settings);
        // For double precision the harness gets the float input widened to double and its output
        // narrowed back to float, as the file stores floats. The rendering must match to the bit.
        const auto expected = std::string (c.precision) == "single"
                                  ? harness.run (input, c.block)
                                  : convert<float> (harness.run (convert<double> (input), c.block));
        EXPECT_EQ (rendered, expected) << c.channels << " channels, " << c.precision << ", block " << c.block;
    }
}

// The first run loads host-made state and saves it with no options, so it must reproduce the same
// bytes. The second run sets --warm after --state and checks that only warm changed.
TEST_F (Renderer, StateFilesCarryTheHostsBytes)
{
    TarnovellAudioProcessor source;
    source.enableWarmParam->setValueNotifyingHost (1.0f);
    source.bottomParam->setValueNotifyingHost (0.123f);
    source.warmParam->setValueNotifyingHost (0.75f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    // The state file is written with the exact bytes getStateInformation produced.
    ASSERT_TRUE (folder.getChildFile ("in.state").replaceWithData (saved.getData(), saved.getSize()));

    auto result = runRenderer ({"--state", "in.state", "--save-state", "out.state"}, folder);
    ASSERT_EQ (result.exitCode, 0) << result.output;
    juce::MemoryBlock roundTrip;
    ASSERT_TRUE (folder.getChildFile ("out.state").loadFileAsData (roundTrip));
    EXPECT_EQ (roundTrip, saved);

    result = runRenderer ({"--state", "in.state", "--warm", "0.25", "--save-state", "over.state"}, folder);
    ASSERT_EQ (result.exitCode, 0) << result.output;
    juce::MemoryBlock overridden;
    ASSERT_TRUE (folder.getChildFile ("over.state").loadFileAsData (overridden));
    TarnovellAudioProcessor check;
    check.setStateInformation (overridden.getData(), static_cast<int> (overridden.getSize()));
    EXPECT_TRUE (check.enableWarmParam->get());
    EXPECT_FLOAT_EQ (check.bottomParam->get(), 0.123f);
    EXPECT_FLOAT_EQ (check.warmParam->get(), 0.25f) << "options given after --state win";
}

// Usage errors must exit with 2 and print the usage text; errors found while working exit with 1.
// Every message starts with the program's name.
TEST_F (Renderer, FailuresExitWithTheirCodeAndLeaveOutUntouched)
{
    writeWav (folder.getChildFile ("in.wav"), convert<float> (testSignal (2, 4800)), 48000.0);
    writeWav (folder.getChildFile ("surround.wav"), convert<float> (testSignal (3, 4800)), 48000.0);
    folder.getChildFile ("notes.txt").replaceWithText ("not audio");
    folder.getChildFile ("a folder").createDirectory();

    struct Case
    {
        const char* what;
        juce::StringArray arguments;
        int exitCode;
    };

    // In "two inputs with one name", "a folder/../in.wav" is the same file name as in.wav in the
    // output folder. In "an input written over itself", the output folder "." would put in.wav
    // over its own input.
    const Case cases[] = {
        {"an unknown option", {"--loud", "in.wav", "out.wav"}, 2},
        {"an amount above 1", {"--bottom", "1.5", "in.wav", "out.wav"}, 2},
        {"an amount that is not a number", {"--warm", "much", "in.wav", "out.wav"}, 2},
        {"a switch that is neither on nor off", {"--warm-switch", "yes", "in.wav", "out.wav"}, 2},
        {"a block of zero", {"--block", "0", "in.wav", "out.wav"}, 2},
        {"an unknown precision", {"--precision", "quad", "in.wav", "out.wav"}, 2},
        {"unsupported bits", {"--bits", "8", "in.wav", "out.wav"}, 2},
        {"an option without its value", {"in.wav", "out.wav", "--bottom"}, 2},
        {"IN without OUT", {"in.wav"}, 2},
        {"a missing input", {"missing.wav", "out.wav"}, 1},
        {"an input that is not audio", {"notes.txt", "out.wav"}, 1},
        {"three channels", {"surround.wav", "out.wav"}, 1},
        {"a missing state file", {"--state", "missing.state", "in.wav", "out.wav"}, 1},
        {"an output in a missing folder", {"in.wav", "nowhere/out.wav"}, 1},
        {"an output that is a folder", {"in.wav", "a folder"}, 1},
        {"a plot in a missing folder", {"--plot", "nowhere/plot.png", "in.wav", "out.wav"}, 1},
        {"an output folder with no input", {"--out-dir", "rendered"}, 2},
        {"no jobs", {"--jobs", "0", "--out-dir", "rendered", "in.wav"}, 2},
        {"jobs without an output folder", {"--jobs", "2", "in.wav", "out.wav"}, 2},
        {"a plot of a batch", {"--plot", "plot.png", "--out-dir", "rendered", "in.wav"}, 2},
        {"two inputs with one name", {"--out-dir", "rendered", "in.wav", "a folder/../in.wav"}, 2},
        {"an input written over itself", {"--out-dir", ".", "in.wav"}, 2},
    };

    const juce::String original = "precious earlier render";

    for (const auto& c : cases)
    {
        // out.wav is reset to known text before every case, so any write or truncation by the
        // failing run shows at the check below.
        ASSERT_TRUE (folder.getChildFile ("out.wav").replaceWithText (original));
        const auto result = runRenderer (c.arguments, folder);
        EXPECT_EQ (result.exitCode, c.exitCode) << c.what << "\n" << result.output;
        EXPECT_TRUE (result.output.startsWith ("tarnovell-render: ")) << c.what << "\n" << result.output;
        if (c.exitCode == 2)
        {
            EXPECT_TRUE (result.output.contains ("usage: tarnovell-render")) << c.what;
        }
        EXPECT_EQ (folder.getChildFile ("out.wav").loadFileAsString(), original) << c.what;
        // Neither the missing output folder nor a batch output folder may be created by a run that
        // fails.
        EXPECT_FALSE (folder.getChildFile ("nowhere").exists()) << c.what;
        EXPECT_FALSE (folder.getChildFile ("rendered").exists()) << c.what;
    }

    juce::Array<juce::File> leftovers;
    // The pattern ".*" matches only names beginning with a dot, so the inputs and out.wav do not
    // count; only hidden temporary files left by a failed write do. leftovers[0] on an empty array
    // gives a default File, so the message is safe to build.
    folder.findChildFiles (leftovers, juce::File::findFiles, false, ".*");
    EXPECT_TRUE (leftovers.isEmpty()) << "temporary files left behind: " << leftovers[0].getFullPathName();
}

TEST_F (Renderer, OutputFormatsAndPlot)
{
    // The input is 24-bit, so each output bit depth is a conversion the renderer has to make.
    writeWav (folder.getChildFile ("in.wav"), convert<float> (testSignal (2, 9600)), 48000.0, 24);

    for (const auto bits : {16, 24, 32})
    {
        const auto result =
            runRenderer ({"--bits", juce::String (bits), "--plot", "plot.png", "in.wav", "out.wav"}, folder);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        int written = 0;
        EXPECT_EQ (readWav (folder.getChildFile ("out.wav"), nullptr, &written).size(), 2u);
        EXPECT_EQ (written, bits);
    }

    // The plot is overwritten on each of the three runs; the last one, from the 32-bit run, is
    // checked.
    const auto plot = juce::ImageFileFormat::loadFrom (folder.getChildFile ("plot.png"));
    EXPECT_EQ (plot.getWidth(), 1200);
    EXPECT_EQ (plot.getHeight(), 700);
}

TEST_F (Renderer, DemoWritesItsClipAndPlot)
{
    // The demo needs no input file; it writes its processed clip and a spectrum plot into the
    // named folder.
    const auto result =
        runRenderer ({"--demo-dir", "demo", "--bottom", "0.7", "--warm-switch", "on", "--warm", "0.5"}, folder);
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const auto demo = folder.getChildFile ("demo");
    double sampleRate = 0.0;
    const auto processed = readWav (demo.getChildFile ("demo-processed.wav"), &sampleRate);
    ASSERT_EQ (processed.size(), 2u);
    EXPECT_EQ (sampleRate, 48000.0);
    // The processed clip must be longer than 7 seconds, that is more than 336000 frames at 48 kHz.
    EXPECT_GT (processed[0].size(), static_cast<size_t> (7 * 48000));

    auto peak = 0.0f;
    for (const auto& channel : processed)
        for (const auto sample : channel)
            peak = std::max (peak, std::abs (sample));
    // The peak must be clearly above silence and below full scale.
    EXPECT_GT (peak, 0.1f);
    EXPECT_LT (peak, 1.0f);

    const auto plot = juce::ImageFileFormat::loadFrom (demo.getChildFile ("demo-spectrum.png"));
    EXPECT_EQ (plot.getWidth(), 1200);
    EXPECT_EQ (plot.getHeight(), 700);
}

namespace
{
// Inputs of different lengths, channel counts, rates and formats; the AIFF one must come out as a WAV.
void writeBatchInputs (const juce::File& folder)
{
    writeWav (folder.getChildFile ("long.wav"), convert<float> (testSignal (2, 96000, 48000.0)), 48000.0);
    writeWav (folder.getChildFile ("mono.wav"), convert<float> (testSignal (1, 30000, 44100.0)), 44100.0, 24);
    writeWav (folder.getChildFile ("short.wav"), convert<float> (testSignal (2, 700, 96000.0)), 96000.0, 16);
    // The AIFF input goes through the same writer helper with the AIFF format in place of WAV.
    juce::AiffAudioFormat aiff;
    writeAudio (aiff, folder.getChildFile ("third.aiff"), convert<float> (testSignal (2, 50000, 48000.0)), 48000.0, 24);
}
} // namespace

// Each input is first rendered alone with the shared settings; then one batch run with three jobs
// renders all four into "batch/out", which does not exist beforehand. Each batch output must equal
// its single render byte for byte.
TEST_F (Renderer, BatchGivesTheSameBytesAsOneFileAtATime)
{
    writeBatchInputs (folder);
    const juce::StringArray settings{"--bottom", "0.8", "--warm-switch", "on", "--warm", "0.4", "--block", "300"};
    const juce::StringArray inputs{"long.wav", "mono.wav", "short.wav", "third.aiff"};

    for (const auto& input : inputs)
    {
        auto arguments = settings;
        // createLegalFileName keeps the extension, so long.wav is rendered alone to
        // "single-long.wav.wav" and third.aiff to "single-third.aiff.wav".
        arguments.addArray ({input, "single-" + juce::File::createLegalFileName (input) + ".wav"});
        const auto result = runRenderer (arguments, folder);
        ASSERT_EQ (result.exitCode, 0) << result.output;
    }

    auto arguments = settings;
    arguments.addArray ({"--jobs", "3", "--out-dir", "batch/out"});
    arguments.addArray (inputs);
    const auto result = runRenderer (arguments, folder);
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("4 of 4 files rendered (3 jobs)")) << result.output;

    // Batch outputs keep the input's base name with a .wav extension, so third.aiff becomes
    // third.wav.
    const char* const outputs[] = {"long.wav", "mono.wav", "short.wav", "third.wav"};
    for (int i = 0; i < inputs.size(); ++i)
    {
        const auto batchFile = folder.getChildFile ("batch/out").getChildFile (outputs[i]);
        // The batch report names each output by its full path followed by ": ".
        EXPECT_TRUE (result.output.contains (batchFile.getFullPathName() + ": ")) << result.output;

        juce::MemoryBlock single, batch;
        ASSERT_TRUE (folder.getChildFile ("single-" + juce::File::createLegalFileName (inputs[i]) + ".wav")
                         .loadFileAsData (single));
        ASSERT_TRUE (batchFile.loadFileAsData (batch)) << outputs[i];
        EXPECT_EQ (batch, single) << inputs[i];
    }
}

TEST_F (Renderer, BatchCarriesOnPastAFailureAndReportsIt)
{
    writeBatchInputs (folder);
    // notes.wav has an audio extension but holds text, so it fails to read just like the missing
    // file.
    folder.getChildFile ("notes.wav").replaceWithText ("not audio");
    const auto out = folder.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    // An earlier output with the failing input's name must survive the failed render untouched.
    ASSERT_TRUE (out.getChildFile ("notes.wav").replaceWithText ("precious earlier render"));

    const auto result =
        runRenderer ({"--jobs", "2", "--out-dir", "out", "long.wav", "notes.wav", "missing.wav", "mono.wav"}, folder);
    // One failed file is enough for exit code 1, yet the two readable inputs must still be
    // rendered.
    EXPECT_EQ (result.exitCode, 1) << result.output;
    EXPECT_TRUE (result.output.contains ("cannot read " + folder.getChildFile ("notes.wav").getFullPathName()))
        << result.output;
    EXPECT_TRUE (result.output.contains ("cannot read " + folder.getChildFile ("missing.wav").getFullPathName()))
        << result.output;
    EXPECT_TRUE (result.output.contains ("2 of 4 files rendered, 2 failed")) << result.output;

    for (const auto* name : {"long.wav", "mono.wav"})
        EXPECT_FALSE (readWav (out.getChildFile (name)).empty()) << name;
    EXPECT_EQ (out.getChildFile ("notes.wav").loadFileAsString(), "precious earlier render");
    // A missing input must not leave an output behind.
    EXPECT_FALSE (out.getChildFile ("missing.wav").exists());

    juce::Array<juce::File> leftovers;
    // As in the failure test, only dot-named files count, so the two rendered outputs and the kept
    // notes.wav are not leftovers.
    out.findChildFiles (leftovers, juce::File::findFiles, false, ".*");
    EXPECT_TRUE (leftovers.isEmpty()) << "temporary files left behind: " << leftovers[0].getFullPathName();
}
