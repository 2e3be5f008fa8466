#pragma once

#include "RenderOptions.h"
#include "processor/TarnovellAudioProcessor.h"

#include <functional>

struct FileRenderResult
{
    bool succeeded = false;
    juce::String error; // why it failed
    double audioSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Runs one file through the processor as it is set: reads IN block by block, processes each block as a
// host would and writes OUT as WAV at IN's rate, atomically. With a plot file it also writes the
// before/after spectrum (first, so that a plot that cannot be written drops the render).
FileRenderResult renderFile (TarnovellAudioProcessor& processor, const RenderOptions& options, const juce::File& input,
                             const juce::File& output, const juce::File& plot,
                             const std::function<void (juce::int64 done, juce::int64 total)>& onProgress = {});

// "8.00 s of audio in 0.305 s, 26.3x realtime"
juce::String describeSpeed (double audioSeconds, double wallSeconds);
