#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Everything the command line can ask for. Unset optionals keep the processor's own values.
struct RenderOptions
{
    std::optional<float> bottom;
    std::optional<float> warm;
    std::optional<bool> bottomSwitch;
    std::optional<bool> warmSwitch;

    int blockSize = 512;
    bool singlePrecision = false;
    int bits = 32;

    juce::String inputPath;
    juce::String outputPath;

    // A batch: every input goes into the output folder under its own name, on `jobs` threads.
    juce::String outputFolder;
    juce::StringArray batchInputs;
    int jobs = 0; // 0: one per processor core
    juce::String statePath;
    juce::String saveStatePath;
    juce::String plotPath;
    juce::String snapshotPath;
    juce::String demoDir = "build/demo";

    bool showHelp = false;
    bool showVersion = false;

    bool hasFiles() const { return inputPath.isNotEmpty(); }
    bool isBatch() const { return outputFolder.isNotEmpty(); }

    // With no IN/OUT the demo runs, unless the call only asks for a state file or a snapshot.
    bool wantsDemo() const { return !hasFiles() && !isBatch() && saveStatePath.isEmpty() && snapshotPath.isEmpty(); }
};

struct ParsedArguments
{
    RenderOptions options;
    juce::String error; // empty when the arguments were valid
};

ParsedArguments parseRenderArguments (const juce::StringArray& arguments);

extern const char* const renderUsage;
