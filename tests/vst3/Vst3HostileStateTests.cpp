// Corrupt or crafted states handed to the VST 3 plug-in's IComponent::setState, as a damaged project
// or preset file or a faulty host would: the framework's wrapper reads the VST 2 bank, the 'VstW'
// header, the .vstpreset chunk list and its own private-data trailer before our processor sees
// anything. Each case runs in a child process with a time limit, its bytes ending right before an
// unreadable page; afterwards the plug-in must still hold, save and play what it held before.

#include "support/GuardedBytes.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorStateBlock.h"
#include "Vst3Instance.h"
#include "Vst3StateForms.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace vst3StateForms;

const std::string vst3Module = TARNOVELL_VST3_MODULE;

// EnableBottom off, EnableWarm on, Bottom 0.123, Warm 0.75: every value away from its default, so
// that a state lost or reset shows. Made on first use, once the framework's statics exist.
const std::string& ownBlock()
{
    static const auto block = processorStateBlock ({0.0f, 1.0f, 0.123f, 0.75f});
    return block;
}

std::string withBigEndianAt (std::string bytes, std::size_t offset, std::uint32_t value)
{
    std::string field;
    appendBigEndian (field, value);
    return bytes.replace (offset, 4, field);
}

std::string withLittleEndianAt (std::string bytes, std::size_t offset, std::uint64_t value, int size)
{
    std::string field;
    appendLittleEndian (field, value, size);
    return bytes.replace (offset, static_cast<std::size_t> (size), field);
}

// The framework's private-data trailer as it writes it: a zero, the data (a binary value tree),
// the data's size (64-bit little-endian) and "JUCEPrivateData".
std::string withPrivateData (const std::string& block, const std::string& privateData)
{
    std::string trailer;
    appendLittleEndian (trailer, 0, 8);
    trailer += privateData;
    appendLittleEndian (trailer, privateData.size(), 8);
    return block + trailer + "JUCEPrivateData";
}

// A binary value tree's start: its type, then the count of its properties as a compressed number
// (a byte that gives the number's length, then the number).
std::string treeClaimingProperties (std::uint32_t count)
{
    std::string tree ("JUCEPrivateData", 16);
    tree += '\x04';
    appendLittleEndian (tree, count, 4);
    return tree;
}

// Trees nested inside each other: each a type "t", no property, one child.
std::string treesNested (int depth)
{
    std::string trees;
    for (int i = 0; i < depth; ++i)
        trees += std::string ("t\0\0\x01\x01", 5);
    return trees + std::string ("t\0\0\0", 4);
}

// The block the instance saves, with the processor's block in it; the trailer's size field is the
// 8 bytes before its 15-byte name.
struct SavedForms
{
    std::string state;
    std::size_t trailerSizeField;
};

struct HostileCase
{
    const char* name;
    std::function<std::string (const SavedForms&)> bytes;
    HostStateStream::Behaviour stream;
};

const HostileCase hostileCases[] = {
    {"a bank record cut off before its chunk size",
     [] (const SavedForms&) { return bankRecord (ownBlock()).substr (0, bankChunkSizeOffset - 56); },
     {}},
    {"a bank record whose chunk size is negative",
     [] (const SavedForms&) { return withBigEndianAt (bankRecord (ownBlock()), bankChunkSizeOffset, 0x80000000u); },
     {}},
    {"a VstW header whose length points two gigabytes on",
     [] (const SavedForms&) { return withBigEndianAt (wrappedBankRecord (ownBlock()), 4, 0x7ffffff0u); },
     {}},
    {"a VstW header whose length is negative",
     [] (const SavedForms&) { return withBigEndianAt (wrappedBankRecord (ownBlock()), 4, 0x80000000u); },
     {}},
    {"a VstW header cut off inside its length", [] (const SavedForms&) { return std::string ("VstW\0\0", 6); }, {}},
    {"a preset whose chunk list lies two gigabytes past the data",
     [] (const SavedForms& saved)
     { return withLittleEndianAt (presetFile (saved.state), presetListOffsetField, 0x7ffffff0u, 4); },
     {}},
    {"a preset whose component range wraps around 64 bits",
     [] (const SavedForms& saved)
     {
         auto file = presetFile (saved.state);
         const auto entry = file.size() - 40;
         file = withLittleEndianAt (file, entry + 4, 0x4000000000000000u, 8);
         return withLittleEndianAt (file, entry + 12, 0xc000000000000010u, 8);
     },
     {}},
    {"a private-data trailer whose size exceeds the block",
     [] (const SavedForms& saved) { return withLittleEndianAt (saved.state, saved.trailerSizeField, 0x7fffff00u, 8); },
     {}},
    {"private data that claims two billion properties",
     [] (const SavedForms&) { return withPrivateData (ownBlock(), treeClaimingProperties (0x7fffffffu)); },
     {}},
    {"private data nested three hundred thousand trees deep",
     [] (const SavedForms&) { return withPrivateData (ownBlock(), treesNested (300000)); },
     {}},
    {"a stream that reports reading a negative count",
     [] (const SavedForms& saved) { return saved.state; },
     {true, INT_MAX, true, -1}},
    {"a stream without a size that reports reading two gigabytes",
     [] (const SavedForms& saved) { return saved.state; },
     {false, INT_MAX, true, 0x7fffffff}},
};

// Runs in the child: what went wrong, or an empty text.
std::string hostileCaseHolds (const HostileCase& hostile)
{
    const LoadedVst3Module module (vst3Module);
    Vst3Instance instance (module);
    if (instance.restoreState (ownBlock()) != Steinberg::kResultOk)
        return "its own processor block does not restore";

    const auto before = instance.saveState();
    const SavedForms saved{before, before.size() - 15 - 8};
    const GuardedBytes bytes (hostile.bytes (saved));

    const auto result = instance.restoreState (bytes.data(), bytes.length(), hostile.stream);
    if (result != Steinberg::kResultFalse)
        return "setState answered " + std::to_string (result) + ", not kResultFalse";

    const auto after = instance.saveState();
    if (after != before)
        return "the saved state changed";
    if (!instance.processBlockIsFinite())
        return "a block came out silent or with a value that is not finite";
    if (instance.restoreState (after) != Steinberg::kResultOk || instance.saveState() != after)
        return "its own state does not restore to itself";
    return {};
}
} // namespace

TEST (Vst3HostileState, EachIsIgnoredAndThePluginKeepsItsState)
{
    for (const auto& hostile : hostileCases)
    {
        // An exception would leave the child running the rest of the tests; it fails the case instead.
        const auto failure = runIsolated (
            [&hostile]() -> std::string
            {
                try
                {
                    return hostileCaseHolds (hostile);
                }
                catch (const std::exception& e)
                {
                    return std::string ("threw ") + e.what();
                }
            });
        EXPECT_EQ (failure, "") << hostile.name;
    }
}

// Hosts may hand the state out in pieces; each read must go on where the last one ended.
TEST (Vst3HostileState, AStateReadInPiecesRestores)
{
    const LoadedVst3Module module (vst3Module);
    std::string saved;
    {
        Vst3Instance source (module);
        ASSERT_EQ (source.restoreState (ownBlock()), Steinberg::kResultOk);
        saved = source.saveState();
    }

    for (const bool offersSize : {true, false})
    {
        Vst3Instance instance (module);
        const GuardedBytes bytes (saved);
        EXPECT_EQ (instance.restoreState (bytes.data(), bytes.length(), {offersSize, 100, false, 0}),
                   Steinberg::kResultOk)
            << offersSize;
        EXPECT_EQ (instance.saveState(), saved) << offersSize;
    }
}
