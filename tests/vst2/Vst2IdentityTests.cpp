// What a host sees of the plug-in before it plays anything: the record, the dispatcher's answers
// and the can-do table, with the opcodes written as the interface's published numbers so that a
// wrong value in our interface layer shows here as well as in the real hosts.

#include "LoadedVst2Plugin.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace
{
// The path comes from the TARNOVELL_VST2_PLUGIN macro and is shared by every test here.
const std::string pluginPath = TARNOVELL_VST2_PLUGIN;

// Packs the first character into the top byte; "abcd" gives 0x61626364.
constexpr VstInt32 fourCharacters (const char (&code)[5])
{
    return static_cast<VstInt32> ((static_cast<unsigned> (code[0]) << 24) | (static_cast<unsigned> (code[1]) << 16) |
                                  (static_cast<unsigned> (code[2]) << 8) | static_cast<unsigned> (code[3]));
}

// One row of the table. read turns what the plug-in answers into text, so numbers and names
// compare the same way, and what labels a failing row.
struct Expectation
{
    const char* what;
    // Each reader takes the same open instance, so one plug-in serves the whole table.
    std::function<std::string (LoadedVst2Plugin&)> read;
    std::string expected;
};

// Numbers compare as decimal text, so an expected 0x10000 is written as "65536".
std::string number (long long value) { return std::to_string (value); }

std::function<std::string (LoadedVst2Plugin&)> answer (VstInt32 opcode)
{
    // The opcode is dispatched with index, value and pointer all left at zero.
    return [opcode] (LoadedVst2Plugin& plugin) { return number (plugin.dispatch (opcode)); };
}

std::function<std::string (LoadedVst2Plugin&)> textOf (VstInt32 opcode)
{
    return [opcode] (LoadedVst2Plugin& plugin) { return plugin.text (opcode); };
}

std::function<std::string (LoadedVst2Plugin&)> canDo (const char* feature)
{
    // The feature pointer is captured as is. The tests pass string literals, which live for the
    // whole program.
    return [feature] (LoadedVst2Plugin& plugin) { return number (plugin.canDo (feature)); };
}

// Takes a pointer to a VstInt32 field of the record, such as &AEffect::numParams, and reads it
// from the open instance.
std::function<std::string (LoadedVst2Plugin&)> field (VstInt32 AEffect::*member)
{
    return [member] (LoadedVst2Plugin& plugin) { return number (plugin.effect().*member); };
}

// Answers 0 even to audioMasterVersion, unlike answeringHost.
VstIntPtr VSTCALLBACK hostAnsweringVersionZero (AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }
} // namespace

TEST (Vst2Identity, RecordDispatcherAndCanDoAnswersAreThePublishedOnes)
{
    // Opcodes are written as bare numbers, so the row catches a wrong constant in the interface
    // layer. A can-do answer of 1 means yes, -1 means no, and 0 means no answer. In the canDo row
    // whose expected value is cast to VstInt32, 0xbeef0000 becomes -1091633152, so the answer must
    // come back sign-extended.
    const std::vector<Expectation> table{
        {"magic", field (&AEffect::magic), number (fourCharacters ("VstP"))},
        {"uniqueID", field (&AEffect::uniqueID), number (fourCharacters ("Trnv"))},
        {"version", field (&AEffect::version), number (0x10000)},
        {"numPrograms", field (&AEffect::numPrograms), "1"},
        {"numParams", field (&AEffect::numParams), "4"},
        {"numInputs", field (&AEffect::numInputs), "2"},
        {"numOutputs", field (&AEffect::numOutputs), "2"},
        {"initialDelay", field (&AEffect::initialDelay), "0"},
        {"flags", field (&AEffect::flags), number (0x1231)},

        {"effGetEffectName (45)", textOf (45), "Tarnovell"},
        {"effGetProductString (48)", textOf (48), "Tarnovell"},
        {"effGetVendorString (47)", textOf (47), "VELOR-AUDIO"},
        {"effGetVendorVersion (49)", answer (49), number (0x10000)},
        {"effGetPlugCategory (35), mastering", answer (35), "4"},
        {"effGetVstVersion (58)", answer (58), "2400"},
        {"effIdentify (22)", answer (22), number (fourCharacters ("NvEf"))},
        {"effGetTailSize (52)", answer (52), "0"},
        {"effGetCurrentMidiProgram (63)", answer (63), "-1"},

        {"canDo receiveVstEvents", canDo ("receiveVstEvents"), "-1"},
        {"canDo receiveVstMidiEvent", canDo ("receiveVstMidiEvent"), "-1"},
        {"canDo receiveVstMidiEvents", canDo ("receiveVstMidiEvents"), "-1"},
        {"canDo sendVstEvents", canDo ("sendVstEvents"), "-1"},
        {"canDo sendVstMidiEvent", canDo ("sendVstMidiEvent"), "-1"},
        {"canDo sendVstMidiEvents", canDo ("sendVstMidiEvents"), "-1"},
        {"canDo receiveVstTimeInfo", canDo ("receiveVstTimeInfo"), "1"},
        {"canDo conformsToWindowRules", canDo ("conformsToWindowRules"), "1"},
        {"canDo supportsViewDpiScaling", canDo ("supportsViewDpiScaling"), "1"},
        {"canDo bypass", canDo ("bypass"), "1"},
        {"canDo openCloseAnyThread", canDo ("openCloseAnyThread"), "-1"},
        {"canDo MPE", canDo ("MPE"), "0"},
        {"canDo hasCockosExtensions", canDo ("hasCockosExtensions"), number (static_cast<VstInt32> (0xbeef0000))},
        {"canDo an unlisted feature", canDo ("offline"), "0"},
        {"canDo an empty text", canDo (""), "0"},
    };

    LoadedVst2Plugin plugin (pluginPath);

    // EXPECT rather than ASSERT reports every failing row, not just the first.
    for (const auto& row : table)
        EXPECT_EQ (row.read (plugin), row.expected) << row.what;
}

TEST (Vst2Identity, EntryPointGivesNoPluginToAHostThatAnswersVersionZero)
{
    // A non-null result here would mean the entry point ignores the host's version answer.
    EXPECT_EQ (createVst2Effect (pluginPath, hostAnsweringVersionZero), nullptr);
}

TEST (Vst2Identity, ReplacementClassIdIsAnsweredOnlyToTheFuidQuery)
{
    // "VST", the plug-in code and "tarnovell" as hex digits, read as a GUID, in Windows memory order.
    const std::array<unsigned char, 16> expectedId{0x54, 0x54, 0x53, 0x56, 0x6e, 0x72, 0x74, 0x76,
                                                   0x61, 0x72, 0x6e, 0x6f, 0x76, 0x65, 0x6c, 0x6c};
    struct Query
    {
        const char* what;
        VstInt32 index;
        VstInt32 value;
        bool answered;
    };

    // A query is answered only when both the index and the value match. An answered query returns
    // 1 and fills all 16 bytes; any other query returns 0 and leaves the buffer alone.
    const Query queries[]{
        {"stCA with FUID", fourCharacters ("stCA"), fourCharacters ("FUID"), true},
        {"stCa with FUID", fourCharacters ("stCa"), fourCharacters ("FUID"), true},
        {"stCA with another value", fourCharacters ("stCA"), fourCharacters ("FUIE"), false},
        {"stCA with no value", fourCharacters ("stCA"), 0, false},
        {"another index with FUID", fourCharacters ("stCB"), fourCharacters ("FUID"), false},
    };

    LoadedVst2Plugin plugin (pluginPath);

    for (const auto& query : queries)
    {
        // The buffer is zeroed before each query, so it equals the empty array expected for an
        // unanswered row.
        std::array<unsigned char, 16> id{};
        const auto result = plugin.dispatch (50, query.index, query.value, id.data());

        EXPECT_EQ (result, query.answered ? 1 : 0) << query.what;
        // For unanswered rows the expectation is all zeros, so any byte the plug-in writes fails
        // the row.
        const auto expected = query.answered ? expectedId : std::array<unsigned char, 16>{};
        EXPECT_EQ (id, expected) << query.what;
    }

    // The right index and value with no buffer must still give 0.
    EXPECT_EQ (plugin.dispatch (50, fourCharacters ("stCA"), fourCharacters ("FUID"), nullptr), 0)
        << "no buffer to write into";
}
