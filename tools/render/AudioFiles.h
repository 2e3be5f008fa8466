#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

// Opens a WAV, AIFF or FLAC file; null with a reason in `error` when it cannot be read.
std::unique_ptr<juce::AudioFormatReader> openAudioInput (const juce::File& file, juce::String& error);

// Writes a file next to its target and renames it into place only once complete, so a failure
// never leaves a partial or clobbered file behind.
bool writeFileAtomically (const juce::File& target, const void* data, size_t size, juce::String& error);
bool writePngAtomically (const juce::Image& image, const juce::File& target, juce::String& error);

// A WAV writer with the same all-or-nothing promise: nothing appears at the target until commit().
class AtomicWavWriter
{
public:
    bool open (const juce::File& target, double sampleRate, int numChannels, int bitsPerSample, juce::String& error);
    bool write (const juce::AudioBuffer<float>& audio, int numSamples);
    bool commit (juce::String& error);

private:
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::File targetFile;
};
