// Compiled, never run: clang in the mode of Microsoft's compiler (--target=x86_64-pc-windows-msvc) defines no
// __GNUC__, so SimdPair.h must take its SSE2 branch there, as Microsoft's compiler and clang-cl do. The
// function uses every kind of operation the engine makes on pairs, so that the branch's operators and their
// conversions from scalars resolve in that mode as well; the whole engine on that branch is built and tested
// on Linux (engine_tests_sse2).
#include "SimdPair.h"

#if defined(ENHANCER_PAIR_VECTOR_EXTENSION)
#error "Microsoft's mode took the vector extension's branch"
#endif

using namespace enhancer;

double everyKindOfPairOperation (Pair a, Pair b, double s, int lane)
{
    const Pair sum = (a + b) * s - s / b + (-0.5 + a * (1.0 / 3.0));
    const PairBits bits = bitsOf (sum);
    const PairBits table{bits[0] & 127u, bits[1] >> 45};
    const Pair fromBits = pairFromBits ((bits - 0x3fe6aaaaaaaaaaabu + (table << 52)) | 0x4330000000000000u);
    Pair mixed = select (a < b, select (a <= s, a, b), larger (absolute (fromBits), splat (s)));
    setLane (mixed, lane, largerLane (mixed));
    const Pair constructed = lowLanes (Pair{mixed[lane], a[0]}, highLanes (a, b));
    return bothLanes (constructed >= b) ? constructed[1] : largerLane (constructed / b);
}
