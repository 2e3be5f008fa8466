#pragma once

// What the AAX plug-in is held to: the test signal, the processor driven directly, the processor's
// state block and the VST 2 plug-in's chunk. The Linux build of the checks computes them in the test
// program (AaxReferencesComputed.cpp) and, when TARNOVELL_AAX_REFERENCES names a folder, records
// each one there. The Windows build of the same checks runs under Wine without a processor of its
// own and reads that record (AaxReferencesRecorded.cpp), so the Windows AAX file is held to the
// Linux build's processor, computed in the same test run.

#include "support/HarnessSettings.h"

#include <string>
#include <vector>

using FloatSignal = std::vector<std::vector<float>>;

// The processor tests' signal (bass, a kick-like burst, noise) in single precision, channel-major.
FloatSignal referenceSignal (int channels, int length);

// The processor on its own, prepared as the AAX wrapper prepares it (for the largest native block),
// fed the same blocks: one for each entry of `blockSizes`, repeated until the signal ends.
FloatSignal processedByTheProcessor (const FloatSignal& input, const HarnessSettings& settings,
                                     const std::vector<int>& blockSizes);

// With the four parameters set to `values`: the processor's state block, and the VST 2 plug-in's chunk.
std::string processorStateBlock (const std::vector<double>& values);
std::string vst2Chunk (const std::vector<double>& values);

// How far a sample from the plug-in may be from the processor's: nothing where one compiler built
// both, a little where the reference comes from the other build, whose maths library rounds differently.
extern const float processingTolerance;
