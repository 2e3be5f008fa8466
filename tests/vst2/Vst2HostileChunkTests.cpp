// effSetChunk with hostile sizes and bytes, as the bank (index 0) and as the program (index 1): each
// case in a fresh instance in a forked child with a time limit, the bytes ending right before an
// unreadable page. The framework's VST 2 wrapper hands the processor the pointer and size only when
// the size is positive, and the processor's reader bounds itself by both the size and the block's
// own length field: this path was sound before, and the table keeps it so. Nothing of a hostile
// chunk is applied, and the plug-in carries on: it saves a valid chunk, processes a block with finite
// output, and its own chunk restores to itself.

#include "LoadedVst2Plugin.h"
#include "support/GuardedBytes.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorStateBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{

std::string withLengthField (std::string block, uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        block[static_cast<size_t> (4 + i)] = static_cast<char> ((length >> (8 * i)) & 0xff);
    return block;
}

struct HostileChunk
{
    const char* what;
    std::string bytes;
    VstIntPtr size; // as the host passes it
    bool whole;     // the text is complete, so it restores; what counts is that nothing past it is read
};

std::string setHostileChunk (const HostileChunk& chunk, bool program)
{
    LoadedVst2Plugin plugin (TARNOVELL_VST2_PLUGIN);
    plugin.resume (48000.0f, 512);
    plugin.setChunk (ownStateBlock(), program);

    const GuardedBytes guarded (chunk.bytes);
    plugin.dispatch (effSetChunk, program ? 1 : 0, chunk.size, const_cast<char*> (guarded.data()));

    const auto saved = plugin.chunk (program);
    if (saved != (chunk.whole ? otherStateBlock() : ownStateBlock()))
        return "the saved chunk is not the one expected: " + saved;

    std::vector<std::vector<float>> signal (2, std::vector<float> (512));
    for (size_t i = 0; i < 512; ++i)
        signal[0][i] = signal[1][i] = 0.5f * std::sin (0.05f * static_cast<float> (i));
    plugin.process (signal, 512);
    for (const auto& channel : signal)
        for (const auto sample : channel)
            if (!std::isfinite (sample))
                return "a block came out with a sample that is not finite";

    plugin.setChunk (saved, program);
    if (plugin.chunk (program) != saved)
        return "its own chunk did not restore to itself";
    return {};
}
} // namespace

TEST (Vst2HostileChunk, NothingIsAppliedAndThePluginCarriesOn)
{
    const auto withoutZero = otherStateBlock().substr (0, otherStateBlock().size() - 1);
    const auto fullSize = static_cast<VstIntPtr> (otherStateBlock().size());

    const HostileChunk cases[] = {
        {"a length field past the bytes, no terminating zero", withLengthField (withoutZero, 1u << 20), fullSize - 1,
         true},
        {"a length field of 2^32 - 1, no terminating zero", withLengthField (withoutZero, 0xffffffffu), fullSize - 1,
         false},
        {"a block cut inside its header", otherStateBlock().substr (0, 5), 5, false},
        {"a size of -1", otherStateBlock(), -1, false},
        {"a size past 2^32 that the wrapper cuts to five bytes", otherStateBlock().substr (0, 5),
         (VstIntPtr{1} << 32) + 5, false},
        {"a block cut in the middle of its text", otherStateBlock().substr (0, otherStateBlock().size() / 2),
         fullSize / 2, false},
    };

    for (const auto program : {false, true})
        for (const auto& chunk : cases)
            EXPECT_EQ (runIsolated ([&] { return setHostileChunk (chunk, program); }, 20000), "")
                << chunk.what << (program ? ", as a program" : ", as a bank");
}
