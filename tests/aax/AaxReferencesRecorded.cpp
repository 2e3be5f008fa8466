// The references the Linux build of the checks recorded in this test run, for a build that has no
// processor of its own to compute them with (the Windows build, under Wine).

#include "AaxReferenceRecord.h"

namespace record = aaxReferenceRecord;

// The two builds' maths libraries may round the processor's double-precision work differently in
// the last bits (the VST 2 plug-in's double output differs by up to 6e-17), which can move a
// single-precision sample by one step (1.2e-7 for samples between 1 and 2). Two steps are allowed;
// any real difference is far larger. The samples matched bit for bit when this was written.
const float processingTolerance = 2.4e-7f;

FloatSignal referenceSignal (int channels, int length)
{
    return record::signalOf (record::read (record::signalName (channels, length)), static_cast<size_t> (channels),
                             static_cast<size_t> (length));
}

FloatSignal processedByTheProcessor (const FloatSignal& input, const HarnessSettings& settings,
                                     const std::vector<int>& blockSizes)
{
    return record::signalOf (record::read (record::processedName (input, settings, blockSizes)), input.size(),
                             input.empty() ? 0 : input[0].size());
}

std::string processorStateBlock (const std::vector<double>& values)
{
    return record::read (record::valuesName ("state", values));
}

std::string vst2Chunk (const std::vector<double>& values)
{
    return record::read (record::valuesName ("vst2-chunk", values));
}
