// The references computed here, by the Linux build's processor and VST 2 plug-in, and recorded for
// the Windows build of the checks when a folder is named.

#include "AaxReferenceRecord.h"
#include "LoadedVst2Plugin.h"
#include "support/ProcessorHarness.h"
#include "support/ProcessorStateBlock.h"

namespace record = aaxReferenceRecord;

namespace
{
// The harness is prepared for 1024 samples, the largest entry a native host uses among the block
// sizes, so no block fed to it is longer.
constexpr int largestNativeBlock = 1024;

// Returns the bytes unchanged whether or not `write` recorded them; without a folder it only
// passes them through.
std::string recorded (const std::string& name, std::string bytes)
{
    record::write (name, bytes);
    return bytes;
}
} // namespace

// Zero because this build's processor produces the reference, and one compiler built both it and
// the plug-in.
const float processingTolerance = 0.0f;

FloatSignal referenceSignal (int channels, int length)
{
    auto signal = convert<float> (testSignal (channels, length));
    record::write (record::signalName (channels, length), record::bytesOf (signal));
    return signal;
}

FloatSignal processedByTheProcessor (const FloatSignal& input, const HarnessSettings& settings,
                                     const std::vector<int>& blockSizes)
{
    const auto channels = static_cast<int> (input.size());
    ProcessorHarness harness (channels, 48000.0, largestNativeBlock, settings);
    juce::MidiBuffer midi;
    auto signal = input;
    const auto length = signal[0].size();

    // Cycles through `blockSizes` until the signal ends, cutting the last block short: with a
    // length of 10 and sizes {7}, the blocks are 7 and then 3.
    for (size_t start = 0, block = 0; start < length; ++block)
    {
        const auto count = std::min (static_cast<size_t> (blockSizes[block % blockSizes.size()]), length - start);
        std::vector<float*> pointers;
        for (auto& channel : signal)
            pointers.push_back (channel.data() + start);

        // The buffer points into `signal`, so `processBlock` works in place and `signal` ends up
        // holding the output.
        juce::AudioBuffer<float> buffer (pointers.data(), channels, static_cast<int> (count));
        harness.processor.processBlock (buffer, midi);
        start += count;
    }

    record::write (record::processedName (input, settings, blockSizes), record::bytesOf (signal));
    return signal;
}

std::string processorStateBlock (const std::vector<double>& values)
{
    std::vector<float> singlePrecision;
    for (const auto value : values)
        singlePrecision.push_back (static_cast<float> (value));

    // The state block gets single-precision values, but the name uses the doubles, so it matches
    // the name the reading build derives from the same doubles.
    return recorded (record::valuesName ("state", values), ::processorStateBlock (singlePrecision));
}

std::string vst2Chunk (const std::vector<double>& values)
{
    LoadedVst2Plugin vst2 (TARNOVELL_VST2_PLUGIN);
    // Only the first four values are used, and `values` must hold at least four.
    for (int i = 0; i < 4; ++i)
        vst2.setParameter (i, static_cast<float> (values[static_cast<size_t> (i)]));
    return recorded (record::valuesName ("vst2-chunk", values), vst2.chunk());
}
