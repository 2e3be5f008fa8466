#include "AudioFiles.h"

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

    if (!temporary->overwriteTargetFileWithTemporary())
    {
        error = cannotWrite (targetFile);
        return false;
    }

    return true;
}
