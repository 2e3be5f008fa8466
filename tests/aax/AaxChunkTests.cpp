// The plug-in's chunks as a host saves and restores them: the SDK's controls chunk first, then
// 'juce' carrying the processor's state block unchanged, byte for byte the VST 2 plug-in's chunk;
// restoring it publishes the four values to the host but leaves the host's bypass alone.

#include "AaxTestSupport.h"
#include "LoadedVst2Plugin.h"
#include "processor/TarnovellAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr auto stateChunk = fourCharCode ("juce");
constexpr auto controlsChunk = fourCharCode ("elck");

// Off the 0.001 grid on purpose: the stored values are what the processor makes of them.
const std::vector<double> savedValues{0.0, 1.0, 0.1234, 0.75};
// What the instance reports after savedValues are set: the amount 0.1234 comes back as 0.123 and
// the other three are unchanged.
const std::vector<double> heldValues{0.0, 1.0, 0.123, 0.75};

// Sets the values through the host's published ids, in the order of publishedParameterIds.
void setFourParameters (AaxPluginInstance& instance, const std::vector<double>& values)
{
    for (size_t i = 0; i < 4; ++i)
        instance.setParameter (publishedParameterIds[i], values[i]);
}

void expectFourValues (const AaxPluginInstance& instance, const std::vector<double>& expected, const char* what)
{
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (instance.parameterValue (publishedParameterIds[i]), expected[i], 1e-7)
            << what << ", " << publishedParameterIds[i];
}

// Builds the expected bytes from a separate processor whose parameters are set by index. This only
// matches the host-side values if the index order equals the published order.
std::string stateBlockOfProcessor (const std::vector<double>& values)
{
    TarnovellAudioProcessor processor;
    for (int i = 0; i < 4; ++i)
        processor.getParameters()[i]->setValueNotifyingHost (static_cast<float> (values[static_cast<size_t> (i)]));

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace

TEST (AaxChunks, TheControlsChunkComesFirstThenTheStateChunk)
{
    const auto instance = aaxInstance (2);
    auto& parameters = instance->parameters();

    int32_t count = 0;
    EXPECT_EQ (parameters.GetNumberOfChunks (&count), AAX_SUCCESS);
    EXPECT_EQ (count, 2);

    struct Case
    {
        int32_t index;
        AAX_Result result;
        AAX_CTypeID chunkId;
    };

    // Index 2 is one past the two chunks. chunkId starts at 1 so the test can see that a refused
    // index writes 0.
    for (const auto& c : {Case{0, AAX_SUCCESS, controlsChunk}, Case{1, AAX_SUCCESS, stateChunk},
                          Case{2, AAX_ERROR_INVALID_CHUNK_INDEX, 0}})
    {
        AAX_CTypeID chunkId = 1;
        EXPECT_EQ (parameters.GetChunkIDFromIndex (c.index, &chunkId), c.result) << "index " << c.index;
        EXPECT_EQ (chunkId, c.chunkId) << "index " << c.index;
    }
}

TEST (AaxChunks, TheStateChunkIsTheStateBlockAndTheVst2Chunk)
{
    const auto instance = aaxInstance (2);
    // A fresh instance's chunk equals a processor holding the default values 1, 0, 0, 0.
    EXPECT_EQ (instance->chunk (stateChunk), stateBlockOfProcessor ({1.0, 0.0, 0.0, 0.0})) << "fresh instance";

    setFourParameters (*instance, savedValues);
    const auto saved = instance->chunk (stateChunk);
    EXPECT_EQ (saved, stateBlockOfProcessor (savedValues));

    uint32_t size = 0;
    // The size the host asks for must equal the bytes the chunk actually holds.
    EXPECT_EQ (instance->parameters().GetChunkSize (stateChunk, &size), AAX_SUCCESS);
    EXPECT_EQ (size, saved.size());

    // The VST 2 build is set by index with the same normalised values and must give the same
    // bytes.
    LoadedVst2Plugin vst2 (TARNOVELL_VST2_PLUGIN);
    for (int i = 0; i < 4; ++i)
        vst2.setParameter (i, static_cast<float> (savedValues[static_cast<size_t> (i)]));
    EXPECT_EQ (saved, vst2.chunk()) << "the VST 2 plug-in's chunk with the same settings";
}

TEST (AaxChunks, RestoringTheStateChunkPublishesTheFourValuesButNotTheBypass)
{
    const auto source = aaxInstance (2);
    setFourParameters (*source, savedValues);
    const auto saved = source->chunk (stateChunk);

    const auto restored = aaxInstance (2);
    // Bypass goes on first and the traffic is cleared, so only requests caused by the restore are
    // examined.
    restored->setParameter (masterBypassId, 1.0);
    restored->forgetTraffic();

    EXPECT_EQ (restored->setChunk (stateChunk, saved), AAX_SUCCESS);
    expectFourValues (*restored, heldValues, "restored");
    // Saving again after the restore gives back the same bytes.
    EXPECT_EQ (restored->chunk (stateChunk), saved);

    // After the processor's own change notices, the restore writes each of the four in order with
    // the value the processor now holds; the master bypass is never written.
    const auto& requests = restored->traffic().answeredRequests;
    // Guards the size - 4 below, which would wrap on fewer than four requests.
    ASSERT_GE (requests.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        // The last four requests come from the restore writing each parameter in published order.
        const auto& [id, value] = requests[requests.size() - 4 + i];
        EXPECT_EQ (id, publishedParameterIds[i]);
        EXPECT_NEAR (value, heldValues[i], 1e-7) << id;
    }

    // No request at all, including the processor's own notices, may name the bypass.
    for (const auto& request : requests)
        EXPECT_NE (request.first, masterBypassId);

    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (restored->traffic().currentValues.at (publishedParameterIds[i]), heldValues[i], 1e-7)
            << "the host's view of " << publishedParameterIds[i];

    // The bypass set before the restore is still on, both in the instance and in the host's
    // record.
    EXPECT_EQ (restored->parameterValue (masterBypassId), 1.0);
    EXPECT_EQ (restored->traffic().currentValues.at (masterBypassId), 1.0);
}

TEST (AaxChunks, TheControlsChunkCarriesThePublishedValues)
{
    const auto source = aaxInstance (1);
    setFourParameters (*source, heldValues);

    const auto restored = aaxInstance (1);
    // Restoring only the controls chunk is enough: the state chunk then matches the source's byte
    // for byte.
    EXPECT_EQ (restored->setChunk (controlsChunk, source->chunk (controlsChunk)), AAX_SUCCESS);
    expectFourValues (*restored, heldValues, "restored from the controls chunk");
    EXPECT_EQ (restored->chunk (stateChunk), source->chunk (stateChunk));
}

TEST (AaxChunks, AnUnknownChunkTypeIsRefused)
{
    const auto instance = aaxInstance (2);
    auto& parameters = instance->parameters();
    const auto unknown = fourCharCode ("xxxx");

    uint32_t size = 0;
    EXPECT_EQ (parameters.GetChunkSize (unknown, &size), AAX_ERROR_INVALID_CHUNK_ID);
    // Refusing an unknown chunk ID must leave the defaults untouched.
    EXPECT_EQ (instance->setChunk (unknown, stateBlockOfProcessor (savedValues)), AAX_ERROR_INVALID_CHUNK_ID);
    expectFourValues (*instance, {1.0, 0.0, 0.0, 0.0}, "after the refused chunk");

    // Reading an unknown chunk is refused as well.
    AAX_SPlugInChunk chunk{};
    EXPECT_EQ (parameters.GetChunk (unknown, &chunk), AAX_ERROR_INVALID_CHUNK_ID);
}
