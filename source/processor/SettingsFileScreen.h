#pragma once

#include <cstddef>

// The Standalone keeps the audio set-up and the plug-in's last state in a settings file, which the
// framework reads with its XML parser at every start, before any window shows. It parses the values
// again later: the audio set-up when the devices open, every value that holds markup when the file is
// saved. And it decodes the saved state's base-64 text into a block of the size written before the
// dot, however large or negative. A damaged or hand-edited file must not hang or crash the start, so
// the file's text is screened first.
//
// Accepted: text without a zero byte that the state-text rules accept within the bounds below, whose
// document element is the framework's PROPERTIES, with no element that holds both text and elements
// (the framework's reader crashes on some); every value that starts with markup passes the same
// rules; the saved state ("filterState") is empty or the framework's own form: a decimal byte count,
// a dot, and exactly the number of base-64 digits that count needs. Every file the Standalone writes
// passes.
bool isUsableSettingsText (const char* bytes, std::size_t size);

// A written file holds under 2 KiB and about ten "<" (one more per MIDI input kept open); these
// leave room for any device set-up while bounding the parser's work and its recursion depth.
constexpr std::size_t maxSettingsFileBytes = 256 * 1024;
constexpr int maxSettingsMarkupCount = 256;
