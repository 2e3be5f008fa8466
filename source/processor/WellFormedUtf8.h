#pragma once

#include <cstddef>

// True when the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF and no sequence cut off by the end. The framework decodes UTF-8
// without these checks and can read or write past its buffers on text that breaks them, so text
// from outside (a saved state, a host) is checked with this first.
bool isWellFormedUtf8 (const char* bytes, std::size_t size) noexcept;
