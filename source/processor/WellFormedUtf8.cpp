/*
 * Walks the bytes one sequence at a time. sequenceLength gives the length of the well-formed
 * sequence at p, or 0, and isWellFormedUtf8 advances by that length until it reaches the end or
 * meets a 0.
 */
#include "processor/WellFormedUtf8.h"

namespace
{
using Byte = unsigned char;

// Length of the well-formed sequence at p, or 0 when there is none.
std::size_t sequenceLength (const Byte* p, const Byte* end) noexcept
{
    const auto lead = p[0];

    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    // The second-byte range carries the special cases. E0 needs A0 or more and F0 needs 90 or
    // more, which excludes overlong forms. ED stops at 9F, which excludes surrogates. F4 stops at
    // 8F, which stays at or below U+10FFFF. Leads C0, C1, F5 and above, and any stray continuation
    // byte, return 0.
    Byte lowest = 0x80, highest = 0xbf; // allowed range of the second byte

    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        lowest = lead == 0xe0 ? 0xa0 : lowest;
        highest = lead == 0xed ? 0x9f : highest;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        lowest = lead == 0xf0 ? 0x90 : lowest;
        highest = lead == 0xf4 ? 0x8f : highest;
    }
    else
        return 0;

    // The remaining length is checked before p[1] is read, so a sequence cut off by the end reads
    // nothing past it.
    if (static_cast<std::size_t> (end - p) < length || p[1] < lowest || p[1] > highest)
        return 0;

    // Example: E2 82 AC has length 3 and second byte 82, inside 80..BF. The third byte AC has top
    // bits 10, so 3 is returned.
    for (std::size_t i = 2; i < length; ++i)
        if ((p[i] & 0xc0) != 0x80)
            return 0;

    return length;
}
} // namespace

bool isWellFormedUtf8 (const char* bytes, std::size_t size) noexcept
{
    auto* p = reinterpret_cast<const Byte*> (bytes);
    const auto* end = p + size;

    while (p < end)
    {
        const auto length = sequenceLength (p, end);

        if (length == 0)
            return false;

        p += length;
    }

    return true;
}
