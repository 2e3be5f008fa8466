// A host's speaker arrangement is taken only when the processor's layout rule takes it; a refused
// one leaves the arrangement the plug-in had.

#include "LoadedVst2Plugin.h"

#include <gtest/gtest.h>

namespace
{
// Each case loads a fresh instance from this path, which the build defines.
const std::string pluginPath = TARNOVELL_VST2_PLUGIN;

// A type and channel count, so cases can be written as constants and compared with operator==
// below.
struct Arrangement
{
    VstInt32 type;
    VstInt32 numChannels;
};

constexpr Arrangement disabled{kSpeakerArrEmpty, 0};
constexpr Arrangement mono{kSpeakerArrMono, 1};
constexpr Arrangement stereo{kSpeakerArrStereo, 2};
constexpr Arrangement surround51{kSpeakerArr51, 6};

VstSpeakerArrangement makeArrangement (Arrangement a)
{
    // Value-initialised, so every speaker entry is zero; only the type and the count are set.
    VstSpeakerArrangement arrangement{};
    arrangement.type = a.type;
    arrangement.numChannels = a.numChannels;
    return arrangement;
}

bool offer (LoadedVst2Plugin& plugin, Arrangement input, Arrangement output)
{
    auto in = makeArrangement (input);
    auto out = makeArrangement (output);
    // The input arrangement goes in the integer argument and the output arrangement in the pointer
    // argument. Both live only for this call, and the offer counts as taken only when the plug-in
    // answers 1.
    return plugin.dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr> (&in), &out) == 1;
}

std::pair<Arrangement, Arrangement> current (LoadedVst2Plugin& plugin)
{
    VstSpeakerArrangement* in = nullptr;
    VstSpeakerArrangement* out = nullptr;
    // The plug-in writes pointers to its own arrangements into in and out, and both are read after
    // this call.
    EXPECT_EQ (plugin.dispatch (effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr> (&in), &out), 1);
    return {{in->type, in->numChannels}, {out->type, out->numChannels}};
}

bool operator== (Arrangement a, Arrangement b) { return a.type == b.type && a.numChannels == b.numChannels; }
} // namespace

TEST (Vst2SpeakerArrangement, OnlyLayoutsTheProcessorAcceptsAreTaken)
{
    struct Case
    {
        const char* what;
        Arrangement input, output;
        bool accepted;
    };

    const Case cases[]{
        {"mono to mono", mono, mono, true},
        {"stereo to stereo", stereo, stereo, true},
        {"mono to stereo", mono, stereo, false},
        {"stereo to mono", stereo, mono, false},
        {"no input to stereo", disabled, stereo, false},
        {"5.1 to 5.1", surround51, surround51, false},
    };

    for (const auto& c : cases)
    {
        LoadedVst2Plugin plugin (pluginPath);
        // Start away from both the default and the offer, so that neither "unchanged" nor "taken"
        // can pass by accident.
        const auto startInput = c.accepted && c.input == mono ? stereo : mono;
        // For "mono to mono" the start is stereo on both sides; every other case starts at mono on
        // both sides. The start offer must itself be accepted, or the rest of the case means
        // nothing.
        ASSERT_TRUE (offer (plugin, startInput, startInput)) << c.what;

        EXPECT_EQ (offer (plugin, c.input, c.output), c.accepted) << c.what;

        const auto [input, output] = current (plugin);
        // A refused offer must leave the start layout on both sides, not the offered one.
        const auto expected = c.accepted ? std::make_pair (c.input, c.output) : std::make_pair (startInput, startInput);
        EXPECT_TRUE (input == expected.first && output == expected.second) << c.what;
    }
}
