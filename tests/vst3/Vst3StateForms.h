#pragma once

// The forms in which hosts hand a VST 3 plug-in that replaces a VST 2 plug-in its saved state, built
// byte by byte from the formats' definitions: the VST 2 bank record, the 'VstW' header in front of
// it, and the .vstpreset file that holds either.

#include <cstdint>
#include <string>

namespace vst3StateForms
{
inline void appendBigEndian (std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char> ((value >> shift) & 0xff);
}

inline void appendLittleEndian (std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char> ((value >> (8 * i)) & 0xff);
}

inline std::uint32_t fourCharacters (const char* text)
{
    return (static_cast<std::uint32_t> (static_cast<unsigned char> (text[0])) << 24) |
           (static_cast<std::uint32_t> (static_cast<unsigned char> (text[1])) << 16) |
           (static_cast<std::uint32_t> (static_cast<unsigned char> (text[2])) << 8) |
           static_cast<std::uint32_t> (static_cast<unsigned char> (text[3]));
}

// Where the chunk's size sits in a bank record, and where the chunk starts.
constexpr std::size_t bankChunkSizeOffset = 156;
constexpr std::size_t bankHeaderSize = 160;

// The bank file record with an opaque chunk, as hosts store a VST 2 plug-in's chunk: 'CcnK', the
// size of what follows, 'FBCh', format version 2, the plug-in's id and version, the program count,
// 128 reserved bytes, then the chunk's size and the chunk. Every number big-endian.
inline std::string bankRecord (const std::string& chunk)
{
    std::string record;
    appendBigEndian (record, fourCharacters ("CcnK"));
    appendBigEndian (record, static_cast<std::uint32_t> (bankHeaderSize - 8 + chunk.size()));
    appendBigEndian (record, fourCharacters ("FBCh"));
    appendBigEndian (record, 2);
    appendBigEndian (record, fourCharacters ("Trnv"));
    appendBigEndian (record, 0x10000);
    appendBigEndian (record, 1);
    record.append (128, '\0');
    appendBigEndian (record, static_cast<std::uint32_t> (chunk.size()));
    return record + chunk;
}

// The 'VstW' header: the size of the rest of the header (8), version 1, and the bypass flag.
constexpr std::size_t wrapperHeaderSize = 16;

// The bank record behind the 'VstW' header that hosts put in front of it for a VST 3 plug-in.
inline std::string wrappedBankRecord (const std::string& chunk)
{
    std::string header;
    appendBigEndian (header, fourCharacters ("VstW"));
    appendBigEndian (header, 8);
    appendBigEndian (header, 1);
    appendBigEndian (header, 0);
    return header + bankRecord (chunk);
}

// A .vstpreset file: 'VST3', version 1, the class id in 32 characters, the chunk list's offset
// (64-bit), the component's state ('Comp'), an empty controller state ('Cont'), then the list:
// 'List', the entry count, and per entry its id, offset and size (64-bit). Numbers little-endian.
constexpr std::size_t presetHeaderSize = 48;
constexpr std::size_t presetListOffsetField = 40;

inline std::string presetFile (const std::string& componentState)
{
    std::string file = "VST3";
    appendLittleEndian (file, 1, 4);
    file += "56535454726E767461726E6F76656C6C"; // the class id, "VSTTrnvtarnovell" in hex
    const auto listOffset = presetHeaderSize + componentState.size();
    appendLittleEndian (file, listOffset, 8);
    file += componentState;

    file += "List";
    appendLittleEndian (file, 2, 4);
    file += "Comp";
    appendLittleEndian (file, presetHeaderSize, 8);
    appendLittleEndian (file, componentState.size(), 8);
    file += "Cont";
    appendLittleEndian (file, listOffset, 8);
    appendLittleEndian (file, 0, 8);
    return file;
}
} // namespace vst3StateForms
