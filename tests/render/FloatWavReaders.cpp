// The renderer's WAV files as third-party readers see them: sox must read them without a warning,
// and sox, libsndfile and the framework's reader must all return the samples that were written.
#include <gtest/gtest.h>

#include "AudioFiles.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace
{
using Signal = std::vector<std::vector<float>>;

// The generator is seeded from the case's size, so each case gets the same samples on every run;
// for 4801 frames and 2 channels the seed is 4801 * 31 + 2 = 148833. Channels are drawn one after
// another from that one generator.
Signal knownSignal (int channels, int frames)
{
    // Multiples of the 16-bit step, from negative to positive full scale (sox clips +1.0, which its integer samples
    // cannot hold).
    Signal signal (static_cast<size_t> (channels));
    juce::Random random (frames * 31 + channels);
    for (auto& channel : signal)
        for (int i = 0; i < frames; ++i)
            channel.push_back (static_cast<float> (random.nextInt ({-32768, 32767})) / 32768.0f);

    // The two extremes go only into the first channel's first two frames; a one-frame or empty
    // signal keeps only its random samples.
    if (frames > 1)
    {
        signal[0][0] = -1.0f;
        signal[0][1] = 32767.0f / 32768.0f;
    }
    return signal;
}

// Returns an empty signal when the file cannot be opened, so the comparison with the expected
// samples fails instead of crashing.
Signal readWithFramework (const juce::File& file)
{
    juce::String error;
    auto reader = openAudioInput (file, error);
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels),
                                     static_cast<int> (reader->lengthInSamples));
    // Reads every frame from the file's start into the buffer's start; the two trues ask for both
    // the left and right channels.
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);

    Signal signal;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        signal.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + buffer.getNumSamples());
    return signal;
}

// Sample i goes to channel i % channels; with 2 channels, samples 0, 2 and 4 form the first
// channel. An empty input gives channels empty vectors, which equals a zero-frame written signal.
Signal deinterleave (const std::vector<float>& interleaved, int channels)
{
    Signal signal (static_cast<size_t> (channels));
    for (size_t i = 0; i < interleaved.size(); ++i)
        signal[i % static_cast<size_t> (channels)].push_back (interleaved[i]);
    return signal;
}

// libsndfile's parse log marks anything it found odd in the header with "**" or "Warning".
Signal readWithLibsndfile (const juce::File& file, int& format, juce::String& complaints)
{
    SF_INFO info{};
    auto* handle = sf_open (file.getFullPathName().toRawUTF8(), SFM_READ, &info);
    if (handle == nullptr)
        return {};

    std::vector<float> interleaved (static_cast<size_t> (info.frames * info.channels));
    const auto read = sf_readf_float (handle, interleaved.data(), info.frames);
    // The log buffer starts zeroed, so it is terminated text even when libsndfile writes nothing.
    char log[4096]{};
    sf_command (handle, SFC_GET_LOG_INFO, log, sizeof (log));
    for (const auto& line : juce::StringArray::fromLines (log))
        if (line.contains ("**") || line.containsIgnoreCase ("warning"))
            complaints << line << "\n";
    sf_close (handle);
    // The format is passed back even after a short read, so the format check stands apart from the
    // sample check.
    format = info.format;
    // A read that falls short of the header's frame count gives an empty signal, which fails the
    // comparison.
    return read == info.frames ? deinterleave (interleaved, info.channels) : Signal{};
}

// sox converts the file to raw 32-bit floats; anything it prints on standard error is a complaint.
Signal readWithSox (const juce::File& file, int channels, juce::String& complaints)
{
    // The raw file sits next to the WAV in the test folder and is replaced for each case.
    const auto raw = file.withFileExtension ("f32");
    juce::ChildProcess sox;
    if (!sox.start (juce::StringArray{TARNOVELL_SOX_PATH, file.getFullPathName(), "-t", "f32", raw.getFullPathName()},
                    juce::ChildProcess::wantStdErr))
        return {};

    // Only standard error is captured. Assigning it replaces any libsndfile complaints already in
    // the string, so each reader is judged on its own output.
    complaints = sox.readAllProcessOutput();
    if (!sox.waitForProcessToFinish (30000) || sox.getExitCode() != 0)
        return {};

    juce::MemoryBlock bytes;
    raw.loadFileAsData (bytes);
    // The byte count is divided down to whole floats. memcpy is skipped for an empty file, whose
    // data pointer may be null.
    std::vector<float> interleaved (bytes.getSize() / sizeof (float));
    if (!interleaved.empty())
        std::memcpy (interleaved.data(), bytes.getData(), interleaved.size() * sizeof (float));
    // Raw floats carry no header, so the caller supplies the channel count.
    return deinterleave (interleaved, channels);
}
} // namespace

TEST (FloatWavReaders, EveryReaderTakesTheWrittenSamplesWithoutComplaint)
{
    struct Case
    {
        int channels;
        int frames;
        int bits;
    };
    // The cases cover an odd stereo length, mono, a single frame too short for the extreme values,
    // no frames at all, and 24-bit and 16-bit PCM.
    const Case cases[] = {{2, 4801, 32}, {1, 1000, 32}, {2, 1, 32}, {2, 0, 32}, {2, 999, 24}, {1, 1000, 16}};

    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, " + juce::String (c.frames) + " frames, " +
                      juce::String (c.bits) + " bits");
        const auto file = folder.getChildFile ("out.wav");
        const auto written = knownSignal (c.channels, c.frames);

        AtomicWavWriter writer;
        juce::String error;
        ASSERT_TRUE (writer.open (file, 48000.0, c.channels, c.bits, error)) << error;
        std::vector<const float*> pointers;
        for (const auto& channel : written)
            pointers.push_back (channel.data());
        // The buffer refers to the written samples without copying them; the const_cast only
        // satisfies the constructor.
        const juce::AudioBuffer<float> audio (const_cast<float**> (pointers.data()), c.channels, c.frames);
        ASSERT_TRUE (writer.write (audio, c.frames));
        ASSERT_TRUE (writer.commit (error)) << error;

        // Float keeps every sample exactly; PCM rounds, and the framework's reading is the reference
        // the other readers must agree with to the bit.
        const auto expected = c.bits == 32 ? written : readWithFramework (file);
        EXPECT_EQ (readWithFramework (file), expected);
        ASSERT_EQ (expected.size(), written.size());
        for (size_t ch = 0; ch < written.size(); ++ch)
            for (size_t i = 0; i < written[ch].size(); ++i)
                ASSERT_NEAR (expected[ch][i], written[ch][i], std::ldexp (1.0, 1 - c.bits));

        int format = 0;
        juce::String complaints;
        EXPECT_EQ (readWithLibsndfile (file, format, complaints), expected);
        EXPECT_EQ (complaints, "");
        // Each bit depth must arrive as a WAV in the matching sample format: float for 32 bits,
        // PCM for 24 and 16.
        EXPECT_EQ (format, SF_FORMAT_WAV | (c.bits == 32   ? SF_FORMAT_FLOAT
                                            : c.bits == 24 ? SF_FORMAT_PCM_24
                                                           : SF_FORMAT_PCM_16));

        EXPECT_EQ (readWithSox (file, c.channels, complaints), expected);
        EXPECT_EQ (complaints, "");
    }

    folder.deleteRecursively();
}
