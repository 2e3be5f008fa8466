#pragma once

#include <cstdint>

namespace enhancer
{
// Two doubles handled side by side: the left and right channel of a band, or two stages at once. The GNU
// vector extension (GCC and Clang) maps this onto one SSE2 register, which every x86-64 processor has, and
// onto NEON on ARM; each lane gets exactly the IEEE operations it would get on its own, so pairing changes
// the speed, never the result.
#if defined(__GNUC__)
typedef double Pair __attribute__ ((vector_size (16)));
typedef std::uint64_t PairBits __attribute__ ((vector_size (16)));
typedef std::int64_t PairMask __attribute__ ((vector_size (16)));
#else
#error "The engine needs the GNU vector extension (GCC or Clang)."
#endif

// The bits of each lane, and back: the same lanes seen as 64-bit integers.
inline PairBits bitsOf (Pair v) noexcept { return reinterpret_cast<PairBits> (v); }

inline Pair pairFromBits (PairBits bits) noexcept { return reinterpret_cast<Pair> (bits); }

inline Pair splat (double v) noexcept { return Pair{v, v}; }

// Lane by lane: a where the mask is set, b elsewhere.
inline Pair select (PairMask mask, Pair a, Pair b) noexcept
{
    const auto m = reinterpret_cast<PairBits> (mask);
    return pairFromBits ((bitsOf (a) & m) | (bitsOf (b) & ~m));
}

inline Pair absolute (Pair v) noexcept { return pairFromBits (bitsOf (v) & 0x7fffffffffffffffu); }

inline Pair larger (Pair a, Pair b) noexcept { return select (a > b, a, b); }

inline double largerLane (Pair v) noexcept { return v[0] > v[1] ? v[0] : v[1]; }

inline bool bothLanes (PairMask mask) noexcept { return (mask[0] & mask[1]) != 0; }
} // namespace enhancer
