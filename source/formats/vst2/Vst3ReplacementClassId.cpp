// The answer to a host that asks, through the vendor-specific opcode with index 'stCA' (or 'stCa')
// and value 'FUID', which VST 3 class would replace this VST 2 plug-in. The framework answers this
// only in builds that also make a VST 3, and off Windows in another byte order; ours answers in
// every build with the identifier laid out as a Windows GUID, as the Windows deliverable does.
//
// The framework's VST 2 wrapper calls this hook before its own vendor-specific handling, and falls
// through to that handling whenever the hook answers false.

#include <juce_core/juce_core.h>

#include <array>
#include <cstring>

namespace
{
using ClassId = std::array<juce::uint8, 16>;

constexpr auto vstLetters = 0x565354u; // "VST" as the first six hex digits of the identifier
constexpr size_t nameCharacters = 9;

juce::uint8 lowerCaseNameCharacter (const char* name, size_t index)
{
    const auto length = std::strlen (name);
    auto c = index < length ? static_cast<juce::uint8> (name[index]) : juce::uint8{0};
    return c >= 'A' && c <= 'Z' ? static_cast<juce::uint8> (c + ('a' - 'A')) : c;
}

// The replacement convention writes the 32 hex digits "VST", the plug-in code and nine name
// characters, reads them back as a GUID (one 32-bit, two 16-bit numbers, eight bytes) and stores
// that GUID in Windows memory order. The same digits are regrouped here without the text round trip.
ClassId makeReplacementClassId (juce::uint32 pluginCode, const char* pluginName)
{
    std::array<juce::uint8, nameCharacters> name{};
    for (size_t i = 0; i < nameCharacters; ++i)
        name[i] = lowerCaseNameCharacter (pluginName, i);

    const auto first = (vstLetters << 8) | (pluginCode >> 24);
    const auto second = static_cast<juce::uint16> ((pluginCode >> 8) & 0xffff);
    const auto third = static_cast<juce::uint16> (((pluginCode & 0xff) << 8) | name[0]);

    ClassId id{};
    for (size_t i = 0; i < 4; ++i)
        id[i] = static_cast<juce::uint8> (first >> (8 * i));
    for (size_t i = 0; i < 2; ++i)
    {
        id[4 + i] = static_cast<juce::uint8> (second >> (8 * i));
        id[6 + i] = static_cast<juce::uint8> (third >> (8 * i));
    }
    for (size_t i = 0; i < 8; ++i)
        id[8 + i] = name[1 + i];

    return id;
}

bool isReplacementQuery (juce::int32 index, juce::pointer_sized_int value)
{
    const auto upper = static_cast<juce::int32> (juce::ByteOrder::bigEndianInt ("stCA"));
    const auto lower = static_cast<juce::int32> (juce::ByteOrder::bigEndianInt ("stCa"));
    const auto fuid = static_cast<juce::int32> (juce::ByteOrder::bigEndianInt ("FUID"));

    return (index == upper || index == lower) && value == fuid;
}
} // namespace

namespace juce
{
bool handleManufacturerSpecificVST2Opcode (int32 index, pointer_sized_int value, void* ptr, float);

bool handleManufacturerSpecificVST2Opcode (int32 index, pointer_sized_int value, void* ptr, float)
{
    if (ptr == nullptr || !isReplacementQuery (index, value))
        return false;

    const auto id = makeReplacementClassId (static_cast<uint32> (JucePlugin_VSTUniqueID), JucePlugin_Name);
    std::memcpy (ptr, id.data(), id.size());
    return true;
}
} // namespace juce
