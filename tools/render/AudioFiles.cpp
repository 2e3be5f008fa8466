#include "AudioFiles.h"

#include <cstring>

namespace
{
bool checkTarget (const juce::File& target, juce::String& error)
{
    if (target.isDirectory())
    {
        error = target.getFullPathName() + " is a folder";
        return false;
    }

    if (!target.getParentDirectory().isDirectory())
    {
        error = "cannot write " + target.getFullPathName() + ": its folder does not exist";
        return false;
    }

    return true;
}

juce::String cannotWrite (const juce::File& target) { return "cannot write " + target.getFullPathName(); }

// The framework writes a float file's format chunk in its 16-byte PCM form, which readers take
// as a header missing the extension size every non-PCM format chunk carries (sox warns), and it
// leaves out the fact chunk such files should have. Its header keeps a 52-byte JUNK chunk as room
// for a 64-bit header; the longer format chunk and the fact chunk take 14 bytes of it, so the
// audio data stays where it is. Any other layout (PCM, or the extensible format of very long
// files) is already complete and left alone.
bool completeFloatWavHeader (const juce::File& file)
{
    constexpr int headerSize = 104;
    uint8_t header[headerSize]{};

    {
        juce::FileInputStream in (file);
        if (in.failedToOpen() || in.read (header, headerSize) != headerSize)
            return false;
    }

    const auto tag = [&header] (int at, const char* name) { return std::memcmp (header + at, name, 4) == 0; };
    const auto u16 = [&header] (int at) { return static_cast<uint32_t> (header[at] | header[at + 1] << 8); };
    const auto u32 = [&u16] (int at) { return u16 (at) | u16 (at + 2) << 16; };

    const bool isShortFloatFormat = tag (0, "RIFF") && tag (8, "WAVE") && tag (12, "JUNK") && u32 (16) == 52 &&
                                    tag (72, "fmt ") && u32 (76) == 16 && u16 (80) == 3 && tag (96, "data");
    if (!isShortFloatFormat)
        return true;

    const auto blockAlign = u16 (92);
    const auto frames = blockAlign == 0 ? 0u : u32 (100) / blockAlign;

    juce::MemoryOutputStream rewritten;
    rewritten.write ("JUNK", 4);
    rewritten.writeInt (38);
    rewritten.writeRepeatedByte (0, 38);
    rewritten.write ("fmt ", 4);
    rewritten.writeInt (18);
    rewritten.write (header + 80, 16);
    rewritten.writeShort (0); // no extension beyond its size
    rewritten.write ("fact", 4);
    rewritten.writeInt (4);
    rewritten.writeInt (static_cast<int> (frames));
    jassert (rewritten.getDataSize() == 96 - 12);

    juce::FileOutputStream out (file);
    return out.openedOk() && out.setPosition (12) && out.write (rewritten.getData(), rewritten.getDataSize()) &&
           (out.flush(), out.getStatus().wasOk());
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> openAudioInput (const juce::File& file, juce::String& error)
{
    if (!file.existsAsFile())
    {
        error = "cannot read " + file.getFullPathName() + ": no such file";
        return {};
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr || reader->sampleRate <= 0.0 || reader->numChannels == 0)
    {
        error = "cannot read " + file.getFullPathName() + ": not a readable WAV, AIFF or FLAC file";
        return {};
    }

    if (reader->numChannels > 2)
    {
        error = file.getFullPathName() + " has " + juce::String (reader->numChannels) +
                " channels; only mono and stereo files can be processed";
        return {};
    }

    return reader;
}

bool writeFileAtomically (const juce::File& target, const void* data, size_t size, juce::String& error)
{
    if (!checkTarget (target, error))
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr || !stream->write (data, size) || (stream->flush(), stream->getStatus().failed()))
        {
            error = cannotWrite (target);
            return false;
        }
    }

    if (!temporary.overwriteTargetFileWithTemporary())
    {
        error = cannotWrite (target);
        return false;
    }

    return true;
}

bool writePngAtomically (const juce::Image& image, const juce::File& target, juce::String& error)
{
    juce::MemoryOutputStream png;
    if (!juce::PNGImageFormat().writeImageToStream (image, png))
    {
        error = "cannot encode " + target.getFullPathName();
        return false;
    }

    return writeFileAtomically (target, png.getData(), png.getDataSize(), error);
}

bool AtomicWavWriter::open (const juce::File& target, double sampleRate, int numChannels, int bitsPerSample,
                            juce::String& error)
{
    if (!checkTarget (target, error))
        return false;

    targetFile = target;
    temporary = std::make_unique<juce::TemporaryFile> (target, juce::TemporaryFile::useHiddenFile);
    auto stream = temporary->getFile().createOutputStream();

    if (stream != nullptr)
        writer.reset (juce::WavAudioFormat().createWriterFor (
            stream.get(), sampleRate, static_cast<unsigned int> (numChannels), bitsPerSample, {}, 0));

    if (writer == nullptr)
    {
        error = cannotWrite (target);
        return false;
    }

    stream.release(); // now owned by the writer
    return true;
}

bool AtomicWavWriter::write (const juce::AudioBuffer<float>& audio, int numSamples)
{
    return writer->writeFromAudioSampleBuffer (audio, 0, numSamples);
}

bool AtomicWavWriter::commit (juce::String& error)
{
    // Deleting the writer finishes the header and closes the stream.
    writer.reset();

    if (!completeFloatWavHeader (temporary->getFile()) || !temporary->overwriteTargetFileWithTemporary())
    {
        error = cannotWrite (targetFile);
        return false;
    }

    return true;
}
