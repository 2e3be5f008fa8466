#pragma once

#include <cstdint>

// Two doubles handled side by side: the left and right channel of a band, or two stages at once. Each lane
// gets exactly the IEEE operations it would get on its own, so pairing changes the speed, never the result.
//
// Two spellings of the same operations. The GNU vector extension (GCC and Clang) maps a pair onto one SSE2
// register on x86-64 and onto NEON on ARM. Microsoft's compiler and clang-cl have no vector extension, so
// there a pair wraps an SSE2 register and each operator is the SSE2 instruction the extension would emit:
// addpd for +, cmpltpd for <, and so on. ENHANCER_PAIR_SSE2_INTRINSICS (the CMake option
// TARNOVELL_ENGINE_SSE2_INTRINSICS) forces the second spelling, so that it is built and tested on Linux too.
#if defined(__GNUC__) && !defined(ENHANCER_PAIR_SSE2_INTRINSICS)
#define ENHANCER_PAIR_VECTOR_EXTENSION 1
#elif defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#else
#error "The engine needs the GNU vector extension (GCC or Clang) or, with other compilers, an x86-64 target (SSE2)."
#endif

// For the per-sample steps that the compiler would otherwise call out of line: a call costs more than the
// step, and every register holding a pair has to be saved around it.
#if defined(_MSC_VER) && !defined(__clang__)
#define ENHANCER_ALWAYS_INLINE __forceinline
#else
#define ENHANCER_ALWAYS_INLINE inline __attribute__ ((always_inline))
#endif

namespace enhancer
{
#if defined(ENHANCER_PAIR_VECTOR_EXTENSION)
typedef double Pair __attribute__ ((vector_size (16)));
typedef std::uint64_t PairBits __attribute__ ((vector_size (16)));
typedef std::int64_t PairMask __attribute__ ((vector_size (16)));

// The bits of each lane, and back: the same lanes seen as 64-bit integers.
inline PairBits bitsOf (Pair v) noexcept { return reinterpret_cast<PairBits> (v); }

inline Pair pairFromBits (PairBits bits) noexcept { return reinterpret_cast<Pair> (bits); }

// A comparison's lanes, all ones where it holds, as bits.
inline PairBits maskBits (PairMask mask) noexcept { return reinterpret_cast<PairBits> (mask); }

inline void setLane (Pair& v, int lane, double x) noexcept { v[lane] = x; }

inline Pair lowLanes (Pair a, Pair b) noexcept { return __builtin_shufflevector (a, b, 0, 2); }

inline Pair highLanes (Pair a, Pair b) noexcept { return __builtin_shufflevector (a, b, 1, 3); }
#else
// A scalar operand stands for a pair of that value, as it does with the vector extension; hence the implicit
// constructors from one value.
struct Pair
{
    __m128d lanes;

    Pair() = default;
    Pair (double both) noexcept : lanes (_mm_set1_pd (both)) {}
    Pair (double lane0, double lane1) noexcept : lanes (_mm_set_pd (lane1, lane0)) {}
    explicit Pair (__m128d v) noexcept : lanes (v) {}

    double operator[] (int lane) const noexcept
    {
        return _mm_cvtsd_f64 (lane == 0 ? lanes : _mm_unpackhi_pd (lanes, lanes));
    }
};

struct PairBits
{
    __m128i lanes;

    PairBits() = default;
    PairBits (std::uint64_t both) noexcept : lanes (_mm_set1_epi64x (static_cast<long long> (both))) {}
    PairBits (std::uint64_t lane0, std::uint64_t lane1) noexcept
        : lanes (_mm_set_epi64x (static_cast<long long> (lane1), static_cast<long long> (lane0)))
    {
    }
    explicit PairBits (__m128i v) noexcept : lanes (v) {}

    std::uint64_t operator[] (int lane) const noexcept
    {
        return static_cast<std::uint64_t> (_mm_cvtsi128_si64 (lane == 0 ? lanes : _mm_unpackhi_epi64 (lanes, lanes)));
    }
};

// Lanes of all ones where a comparison holds, all zeros where it does not (or a lane is not a number).
struct PairMask
{
    __m128d lanes;
};

inline Pair operator+ (Pair a, Pair b) noexcept { return Pair (_mm_add_pd (a.lanes, b.lanes)); }
inline Pair operator- (Pair a, Pair b) noexcept { return Pair (_mm_sub_pd (a.lanes, b.lanes)); }
inline Pair operator* (Pair a, Pair b) noexcept { return Pair (_mm_mul_pd (a.lanes, b.lanes)); }
inline Pair operator/ (Pair a, Pair b) noexcept { return Pair (_mm_div_pd (a.lanes, b.lanes)); }

inline PairMask operator<(Pair a, Pair b) noexcept { return {_mm_cmplt_pd (a.lanes, b.lanes)}; }
inline PairMask operator<= (Pair a, Pair b) noexcept { return {_mm_cmple_pd (a.lanes, b.lanes)}; }
inline PairMask operator> (Pair a, Pair b) noexcept { return {_mm_cmpgt_pd (a.lanes, b.lanes)}; }
inline PairMask operator>= (Pair a, Pair b) noexcept { return {_mm_cmpge_pd (a.lanes, b.lanes)}; }

inline PairBits operator+ (PairBits a, PairBits b) noexcept { return PairBits (_mm_add_epi64 (a.lanes, b.lanes)); }
inline PairBits operator- (PairBits a, PairBits b) noexcept { return PairBits (_mm_sub_epi64 (a.lanes, b.lanes)); }
inline PairBits operator& (PairBits a, PairBits b) noexcept { return PairBits (_mm_and_si128 (a.lanes, b.lanes)); }
inline PairBits operator| (PairBits a, PairBits b) noexcept { return PairBits (_mm_or_si128 (a.lanes, b.lanes)); }
inline PairBits operator~(PairBits a) noexcept { return PairBits (_mm_xor_si128 (a.lanes, _mm_set1_epi32 (-1))); }
// Logical shifts, as for the extension's unsigned lanes.
inline PairBits operator>> (PairBits a, int count) noexcept { return PairBits (_mm_srli_epi64 (a.lanes, count)); }
inline PairBits operator<< (PairBits a, int count) noexcept { return PairBits (_mm_slli_epi64 (a.lanes, count)); }

inline PairBits bitsOf (Pair v) noexcept { return PairBits (_mm_castpd_si128 (v.lanes)); }

inline Pair pairFromBits (PairBits bits) noexcept { return Pair (_mm_castsi128_pd (bits.lanes)); }

inline PairBits maskBits (PairMask mask) noexcept { return PairBits (_mm_castpd_si128 (mask.lanes)); }

inline void setLane (Pair& v, int lane, double x) noexcept
{
    const __m128d single = _mm_set_sd (x);
    v.lanes = lane == 0 ? _mm_move_sd (v.lanes, single) : _mm_unpacklo_pd (v.lanes, single);
}

inline Pair lowLanes (Pair a, Pair b) noexcept { return Pair (_mm_unpacklo_pd (a.lanes, b.lanes)); }

inline Pair highLanes (Pair a, Pair b) noexcept { return Pair (_mm_unpackhi_pd (a.lanes, b.lanes)); }
#endif

// lowLanes (a, b) is {a[0], b[0]}, highLanes (a, b) is {a[1], b[1]}: two pairs read from two places
// regrouped lane by lane (unpcklpd and unpckhpd).

// From here on the same text serves both spellings.

inline Pair splat (double v) noexcept { return Pair{v, v}; }

// Lane by lane: a where the mask is set, b elsewhere.
inline Pair select (PairMask mask, Pair a, Pair b) noexcept
{
    const PairBits m = maskBits (mask);
    return pairFromBits ((bitsOf (a) & m) | (bitsOf (b) & ~m));
}

inline Pair absolute (Pair v) noexcept { return pairFromBits (bitsOf (v) & 0x7fffffffffffffffu); }

inline Pair larger (Pair a, Pair b) noexcept { return select (a > b, a, b); }

inline double largerLane (Pair v) noexcept { return v[0] > v[1] ? v[0] : v[1]; }

inline bool bothLanes (PairMask mask) noexcept
{
    const PairBits m = maskBits (mask);
    return (m[0] & m[1]) != 0;
}
} // namespace enhancer
