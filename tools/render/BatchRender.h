#pragma once

#include "FileRender.h"

#include <functional>

// Where each input of a batch goes: the output folder, the input's name, a .wav extension.
struct BatchPlan
{
    juce::Array<juce::File> inputs;
    juce::Array<juce::File> outputs;
    juce::String error; // set when two inputs would write the same file, or one would replace its input
};

BatchPlan planBatch (const juce::File& outputFolder, const juce::Array<juce::File>& inputs);

struct BatchSummary
{
    int rendered = 0;
    int failed = 0;
    double audioSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Renders every input of the plan on `jobs` threads. Each file gets a fresh processor, set up by
// `setUp`, so it comes out exactly as it would alone; a file that fails does not stop the others.
// `report` is called once per file as it finishes, never on two threads at once.
BatchSummary renderBatch (const BatchPlan& plan, int jobs, const RenderOptions& options,
                          const std::function<void (TarnovellAudioProcessor&)>& setUp,
                          const std::function<void (int index, const FileRenderResult&)>& report);
