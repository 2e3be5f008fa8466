// The 'juce' chunk with a size field that disagrees with its data (a host's bug): each case in a
// fresh instance in a forked child with a time limit, the chunk ending right before an unreadable
// page. The wrapper hands the processor the data and the size field as they are; the processor's
// reader stops at the block's own length and its terminating zero, so a size field larger than the
// data reads nothing past it, and a smaller one cuts the block, which is then refused. This path was
// sound before, and the table keeps it so. Afterwards the plug-in saves a valid chunk, processes a
// block with finite output, and its own chunk restores to itself.

#include "AaxTestSupport.h"
#include "support/GuardedBytes.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorStateBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace
{
constexpr auto stateChunk = fourCharCode ("juce");

// The chunk as a host lays it out: the header with the given size field, then the data.
std::string chunkWithSizeField (const std::string& data, int32_t sizeField)
{
    AAX_SPlugInChunkHeader header{};
    header.fChunkID = stateChunk;
    header.fSize = sizeField;
    std::string chunk (offsetof (AAX_SPlugInChunk, fData), '\0');
    std::memcpy (chunk.data(), &header, sizeof (header));
    return chunk + data;
}

std::string setHostileChunk (const std::string& chunk, const std::string& expected)
{
    const auto instance = aaxInstance (2);
    if (instance->setChunk (stateChunk, ownStateBlock()) != AAX_SUCCESS)
        return "the plug-in refused its own chunk";

    // A host hands the chunk over as a struct, aligned as one.
    const GuardedBytes guarded (chunk, alignof (AAX_SPlugInChunk));
    instance->parameters().SetChunk (stateChunk, reinterpret_cast<const AAX_SPlugInChunk*> (guarded.data()));
    instance->answerRequests();

    const auto saved = instance->chunk (stateChunk);
    if (saved != expected)
        return "the saved chunk is not the one expected: " + saved;

    std::vector<std::vector<float>> signal (2, std::vector<float> (512));
    for (size_t i = 0; i < 512; ++i)
        signal[0][i] = signal[1][i] = 0.5f * std::sin (0.05f * static_cast<float> (i));
    instance->process (signal, {512});
    for (const auto& channel : signal)
        for (const auto sample : channel)
            if (!std::isfinite (sample))
                return "a block came out with a sample that is not finite";

    if (instance->setChunk (stateChunk, saved) != AAX_SUCCESS || instance->chunk (stateChunk) != saved)
        return "its own chunk did not restore to itself";
    return {};
}
} // namespace

TEST (AaxHostileChunk, ASizeFieldThatDisagreesWithTheDataReadsNothingPastIt)
{
    const auto size = static_cast<int32_t> (otherStateBlock().size());
    const struct
    {
        const char* what;
        std::string chunk;
        const std::string& expected;
    } cases[] = {
        // The block is whole, so it restores; what counts is that nothing past it is read.
        {"a size field 64 KiB past the data", chunkWithSizeField (otherStateBlock(), size + 65536), otherStateBlock()},
        {"a size field of 2^31 - 1", chunkWithSizeField (otherStateBlock(), 0x7fffffff), otherStateBlock()},
        {"a size field half the data", chunkWithSizeField (otherStateBlock(), size / 2), ownStateBlock()},
        {"a size field of -1", chunkWithSizeField (otherStateBlock(), -1), ownStateBlock()},
        {"a size field of 0", chunkWithSizeField (otherStateBlock(), 0), ownStateBlock()},
    };

    for (const auto& c : cases)
        EXPECT_EQ (runIsolated ([&] { return setHostileChunk (c.chunk, c.expected); }, 20000), "") << c.what;
}
