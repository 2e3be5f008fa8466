/*
 * Collects, in a fixed order, everything a host can ask a VST 2 plug-in without playing audio, as
 * name and text pairs. It reads the record's fields, the text and number opcodes, a list of can-do
 * features, each parameter's texts, two class id queries, and whether a host answering 0 to
 * everything gets a plug-in. Every value becomes decimal or hex text, so two dumps compare entry
 * by entry.
 */
#include "Vst2IdentityDump.h"

#include "LoadedVst2Plugin.h"

#include <array>
#include <cstdio>

namespace
{
// Packs four characters with the first in the top byte; "abcd" gives 0x61626364.
constexpr VstInt32 fourCharacters (const char (&code)[5])
{
    return static_cast<VstInt32> ((static_cast<unsigned> (code[0]) << 24) | (static_cast<unsigned> (code[1]) << 16) |
                                  (static_cast<unsigned> (code[2]) << 8) | static_cast<unsigned> (code[3]));
}

std::string number (long long value) { return std::to_string (value); }

// Returns 0 to every request, the version query included.
VstIntPtr VSTCALLBACK hostAnsweringVersionZero (AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

// Each byte becomes two lowercase hex digits; {0x0a, 0xff} gives "0aff". The three-character
// buffer holds the two digits and the terminator.
std::string hexBytes (const unsigned char* bytes, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        char pair[3];
        std::snprintf (pair, sizeof (pair), "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

// The entries are asked in this order. The list also includes one unlisted feature and an empty
// text.
const char* const canDoFeatures[]{
    "receiveVstEvents",
    "receiveVstMidiEvent",
    "receiveVstMidiEvents",
    "sendVstEvents",
    "sendVstMidiEvent",
    "sendVstMidiEvents",
    "receiveVstTimeInfo",
    "conformsToWindowRules",
    "supportsViewDpiScaling",
    "bypass",
    "openCloseAnyThread",
    "MPE",
    "hasCockosExtensions",
    "offline",
    "",
};
} // namespace

Vst2IdentityDump readVst2Identity (const std::string& libraryPath)
{
    Vst2IdentityDump dump;
    // The instance is opened but never resumed, so every answer comes from a plug-in that is
    // switched off.
    LoadedVst2Plugin plugin (libraryPath);
    const auto& effect = plugin.effect();

    dump.emplace_back ("magic", number (effect.magic));
    dump.emplace_back ("uniqueID", number (effect.uniqueID));
    dump.emplace_back ("version", number (effect.version));
    dump.emplace_back ("numPrograms", number (effect.numPrograms));
    dump.emplace_back ("numParams", number (effect.numParams));
    dump.emplace_back ("numInputs", number (effect.numInputs));
    dump.emplace_back ("numOutputs", number (effect.numOutputs));
    dump.emplace_back ("initialDelay", number (effect.initialDelay));
    dump.emplace_back ("flags", number (effect.flags));

    dump.emplace_back ("effGetEffectName", plugin.text (effGetEffectName));
    dump.emplace_back ("effGetProductString", plugin.text (effGetProductString));
    dump.emplace_back ("effGetVendorString", plugin.text (effGetVendorString));
    dump.emplace_back ("effGetProgramName", plugin.text (effGetProgramName));

    const VstInt32 numberOpcodes[]{effGetVendorVersion, effGetPlugCategory, effGetVstVersion,
                                   effIdentify,         effGetTailSize,     effGetCurrentMidiProgram};

    // Each opcode is dispatched with no arguments and keyed by its number.
    for (const auto opcode : numberOpcodes)
        dump.emplace_back ("opcode " + number (opcode), number (plugin.dispatch (opcode)));

    for (const auto* feature : canDoFeatures)
        dump.emplace_back (std::string ("canDo ") + feature, number (plugin.canDo (feature)));

    // The count comes from the record, so zero parameters add no entries.
    for (int i = 0; i < effect.numParams; ++i)
    {
        const auto prefix = "parameter " + number (i) + " ";
        dump.emplace_back (prefix + "name", plugin.parameterName (i));
        dump.emplace_back (prefix + "label", plugin.text (effGetParamLabel, i));
        dump.emplace_back (prefix + "display", plugin.parameterDisplay (i));
        dump.emplace_back (prefix + "automatable", number (plugin.dispatch (effCanBeAutomated, i)));
    }

    const std::pair<const char*, VstInt32> classIdQueries[]{{"stCA", fourCharacters ("stCA")},
                                                            {"stCa", fourCharacters ("stCa")}};

    for (const auto& [name, index] : classIdQueries)
    {
        // The zeroed buffer makes an unanswered query show 32 zeros next to its answer.
        std::array<unsigned char, 16> id{};
        const auto answer = plugin.dispatch (effVendorSpecific, index, fourCharacters ("FUID"), id.data());
        dump.emplace_back (std::string ("class id ") + name, number (answer) + " " + hexBytes (id.data(), id.size()));
    }

    // This is a second record from the same library. It is only checked for null; no effOpen or
    // effClose is dispatched to it.
    dump.emplace_back ("host answering version 0", createVst2Effect (libraryPath, hostAnsweringVersionZero) == nullptr
                                                       ? "no plug-in"
                                                       : "a plug-in");
    return dump;
}
