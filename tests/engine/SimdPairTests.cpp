// Each operation on pairs, lane by lane, against the same operation on plain doubles and 64-bit integers,
// over the values where spellings of IEEE arithmetic tend to part: equal operands, signed zeros, subnormals,
// infinities and not-a-number. Built into engine_tests and engine_tests_sse2, so both spellings of
// SimdPair.h answer to the same scalar arithmetic.
#include "SimdPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace enhancer;

namespace
{
// Checks every operation of SimdPair.h against the same expression on plain doubles or 64-bit
// integers, one lane at a time. Each test builds a table in which every row holds the paired
// result beside the two scalar results. It then walks the table and reports the operation's name
// and lane on any mismatch. Doubles are compared through their bit patterns, so a sign or rounding
// difference fails while any two not-a-numbers pass. The double tests run over every ordered pair
// of edge values, and the integer tests over every ordered pair of bit patterns.
std::uint64_t bitsOfDouble (double x)
{
    std::uint64_t bits;
    // memcpy copies the bit pattern without breaking aliasing rules, where a pointer cast would.
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

double doubleOfBits (std::uint64_t bits)
{
    double x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// Bit for bit, except that any not-a-number equals any other: which operand's payload survives is not
// something the engine relies on.
::testing::AssertionResult sameDouble (double expected, double actual)
{
    // Comparing bits rather than using == keeps 0.0 and -0.0 apart, because == calls them equal.
    if (bitsOfDouble (expected) == bitsOfDouble (actual) || (std::isnan (expected) && std::isnan (actual)))
        return ::testing::AssertionSuccess();

    // hexfloat shows the exact bits of values that print the same in decimal.
    return ::testing::AssertionFailure() << "expected " << expected << " (" << std::hexfloat << expected << "), got "
                                         << actual << " (" << actual << ")";
}

std::vector<double> edgeValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    // The 16 values give 256 ordered (a0, b0) combinations in the arithmetic test.
    return {0.0,
            -0.0,
            1.0,
            -1.0,
            0.1,
            3.0,
            1e-8,
            -1e-8,
            2.2250738585072014e-308, // smallest normal
            4.9406564584124654e-324, // smallest subnormal
            -1e-310,
            1.7976931348623157e308,
            inf,
            -inf,
            std::numeric_limits<double>::quiet_NaN(),
            -std::numeric_limits<double>::quiet_NaN()};
}

// Turns a scalar comparison into the 1.0 or 0.0 that select (mask, splat (1.0), splat (0.0)) gives
// in that lane.
double lanesAsDouble (bool holds) { return holds ? 1.0 : 0.0; }
} // namespace

TEST (SimdPair, ArithmeticAndComparisonsMatchScalarsInEachLane)
{
    const auto values = edgeValues();

    for (const double a0 : values)
        for (const double b0 : values)
        {
            // The second lane gets another pair of operands, so that a mix-up of lanes shows.
            const double a1 = b0 * 0.5, b1 = a0;
            const Pair a{a0, a1}, b{b0, b1};
            SCOPED_TRACE (::testing::Message() << "a = {" << a0 << ", " << a1 << "}, b = {" << b0 << ", " << b1 << "}");

            // Every paired and scalar result is computed when the table is built, before any check
            // runs.
            struct Operation
            {
                const char* name;
                Pair paired;
                double lane0, lane1;
            } operations[] = {
                {"a + b", a + b, a0 + b0, a1 + b1},
                {"a - b", a - b, a0 - b0, a1 - b1},
                {"a * b", a * b, a0 * b0, a1 * b1},
                {"a / b", a / b, a0 / b0, a1 / b1},
                {"a * scalar", a * b0, a0 * b0, a1 * b0},
                {"scalar + b", a0 + b, a0 + b0, a0 + b1},
                {"scalar - b", a0 - b, a0 - b0, a0 - b1},
                {"a / scalar", a / b0, a0 / b0, a1 / b0},
                {"a < b", select (a < b, splat (1.0), splat (0.0)), lanesAsDouble (a0 < b0), lanesAsDouble (a1 < b1)},
                {"a <= b", select (a <= b, splat (1.0), splat (0.0)), lanesAsDouble (a0 <= b0),
                 lanesAsDouble (a1 <= b1)},
                {"a > b", select (a > b, splat (1.0), splat (0.0)), lanesAsDouble (a0 > b0), lanesAsDouble (a1 > b1)},
                {"a >= b", select (a >= b, splat (1.0), splat (0.0)), lanesAsDouble (a0 >= b0),
                 lanesAsDouble (a1 >= b1)},
                {"a <= scalar", select (a <= b0, splat (1.0), splat (0.0)), lanesAsDouble (a0 <= b0),
                 lanesAsDouble (a1 <= b0)},
                {"select", select (a < b, a, b), a0 < b0 ? a0 : b0, a1 < b1 ? a1 : b1},
                {"larger", larger (a, b), a0 > b0 ? a0 : b0, a1 > b1 ? a1 : b1},
                {"absolute", absolute (a), doubleOfBits (bitsOfDouble (a0) & 0x7fffffffffffffffu),
                 doubleOfBits (bitsOfDouble (a1) & 0x7fffffffffffffffu)},
            };

            for (const auto& op : operations)
            {
                EXPECT_TRUE (sameDouble (op.lane0, op.paired[0])) << op.name << ", lane 0";
                EXPECT_TRUE (sameDouble (op.lane1, op.paired[1])) << op.name << ", lane 1";
            }

            // As with larger, equal lanes or a NaN must give lane 1.
            EXPECT_TRUE (sameDouble (a0 > a1 ? a0 : a1, largerLane (a)));
            // Must be true only when the comparison holds in both lanes.
            EXPECT_EQ (bothLanes (a <= b), a0 <= b0 && a1 <= b1);
        }
}

TEST (SimdPair, BitOperationsMatchScalarsInEachLane)
{
    // Zero, all ones and the lone sign bit exercise carries, borrows and the ends of the shifts.
    const std::uint64_t patterns[] = {0u,
                                      1u,
                                      0x3fe6aaaaaaaaaaabu,
                                      0x7ff0000000000000u,
                                      0x8000000000000000u,
                                      0xfff0000000000000u,
                                      0xffffffffffffffffu,
                                      0x0123456789abcdefu};

    for (const auto x0 : patterns)
        for (const auto y0 : patterns)
        {
            // For example, x0 = y0 = 0 gives x = {0, all ones} and y = {0, 0x5555555555555555}, so
            // the lanes never agree by accident.
            const std::uint64_t x1 = ~y0, y1 = x0 ^ 0x5555555555555555u;
            const PairBits x{x0, x1}, y{y0, y1};
            SCOPED_TRACE (::testing::Message()
                          << std::hex << "x = {" << x0 << ", " << x1 << "}, y = {" << y0 << ", " << y1 << "}");

            struct Operation
            {
                const char* name;
                PairBits paired;
                std::uint64_t lane0, lane1;
            } operations[] = {
                {"x + y", x + y, x0 + y0, x1 + y1},
                {"x - y", x - y, x0 - y0, x1 - y1},
                {"x - scalar", x - y0, x0 - y0, x1 - y0},
                {"x & y", x & y, x0 & y0, x1 & y1},
                {"x & 127", x & 127u, x0 & 127u, x1 & 127u},
                {"x | y", x | y, x0 | y0, x1 | y1},
                {"~x", ~x, ~x0, ~x1},
                {"x >> 45", x >> 45, x0 >> 45, x1 >> 45},
                {"x >> 52", x >> 52, x0 >> 52, x1 >> 52},
                {"x << 52", x << 52, x0 << 52, x1 << 52},
                {"back and forth", bitsOf (pairFromBits (x)), x0, x1},
            };

            for (const auto& op : operations)
            {
                EXPECT_EQ (op.lane0, op.paired[0]) << op.name << ", lane 0";
                EXPECT_EQ (op.lane1, op.paired[1]) << op.name << ", lane 1";
            }
        }
}

TEST (SimdPair, SetLaneChangesThatLaneOnly)
{
    Pair p{1.5, -2.5};
    // Writing -0.0 shows that the lane keeps its sign as well as its value.
    setLane (p, 1, -0.0);
    EXPECT_TRUE (sameDouble (1.5, p[0]));
    EXPECT_TRUE (sameDouble (-0.0, p[1]));

    setLane (p, 0, 7.0);
    EXPECT_TRUE (sameDouble (7.0, p[0]));
    EXPECT_TRUE (sameDouble (-0.0, p[1]));

    // A value-initialised Pair must hold +0.0 in both lanes.
    const Pair zeros{};
    EXPECT_TRUE (sameDouble (0.0, zeros[0]));
    EXPECT_TRUE (sameDouble (0.0, zeros[1]));
}
