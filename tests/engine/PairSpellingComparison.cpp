// The engine's two spellings of its sample pairs (SimdPair.h) must give the same bits. This program is built
// twice, once against each build of the engine, and runs the long scenarios of the reference tests:
//
//     engine_pairs_sse2 --write | engine_pairs_vector_extension --compare
//
// --write sends every output sample, return value and, after each scenario, the sixteen envelopes to stdout;
// --compare computes the same and stops at the first value whose bits differ from those on stdin. The stream
// starts with the writer's spelling, which must not be the comparer's own.

#include "EngineScenarios.h"
#include "EnhancerEngine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
#if defined(ENHANCER_PAIR_VECTOR_EXTENSION)
constexpr std::uint64_t ownSpelling = 1, otherSpelling = 2;
const char* const spellingName = "the GNU vector extension";
#else
constexpr std::uint64_t ownSpelling = 2, otherSpelling = 1;
const char* const spellingName = "SSE2 intrinsics";
#endif

class Stream
{
public:
    explicit Stream (bool toStdout) : writing (toStdout) {}

    // Writes the value, or reads the other build's and tells whether its bits are the same.
    bool pass (std::uint64_t bits)
    {
        if (writing)
            return std::fwrite (&bits, sizeof bits, 1, stdout) == 1;

        std::uint64_t theirs = 0;

        if (std::fread (&theirs, sizeof theirs, 1, stdin) != 1)
        {
            std::fprintf (stderr, "the other build's stream ended early\n");
            std::exit (1);
        }

        last = theirs;
        return theirs == bits;
    }

    bool pass (double value)
    {
        std::uint64_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return pass (bits);
    }

    double lastAsDouble() const
    {
        double value;
        std::memcpy (&value, &last, sizeof value);
        return value;
    }

    std::uint64_t lastBits() const { return last; }

private:
    bool writing;
    std::uint64_t last = 0;
};

bool runScenario (const engineScenarios::Scenario& s, Stream& stream, bool writing)
{
    EnhancerEngine engine;
    testSignals::Noise jitter (99);
    long total = 0;

    auto differs = [&] (double value) { return !stream.pass (value) && !writing; };

    for (const auto& segment : s.segments)
    {
        for (std::size_t i = 0; i < segment.signal.size(); ++i, ++total)
        {
            const auto [bottom, warm, bottomOn, warmOn] =
                engineScenarios::settingsAt (s, total, segment.sampleRate, jitter);
            double left = 0.0, right = -7.0;
            const double returned =
                engine.processSample (segment.signal.left[i], segment.signal.right[i], &left, &right,
                                      segment.sampleRate, bottom, warm, bottomOn, warmOn, s.mono);

            for (const double value : {left, right, returned})
            {
                if (differs (value))
                {
                    std::fprintf (stderr, "%s, sample %ld: %.17g here, %.17g from the other build\n", s.name.c_str(),
                                  total, value, stream.lastAsDouble());
                    return false;
                }
            }
        }
    }

    for (int slot = 0; slot < 16; ++slot)
    {
        if (differs (engine.envelope (slot)))
        {
            std::fprintf (stderr, "%s, envelope %d at the end: %.17g here, %.17g from the other build\n",
                          s.name.c_str(), slot, engine.envelope (slot), stream.lastAsDouble());
            return false;
        }
    }

    if (!writing)
        std::fprintf (stderr, "[ %s ] %ld sample pairs: every output bit the same\n", s.name.c_str(), total);

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string mode = argc == 2 ? argv[1] : "";

    if (mode != "--write" && mode != "--compare")
    {
        std::fprintf (stderr, "usage: %s --write | --compare\n", argv[0]);
        return 2;
    }

    const bool writing = mode == "--write";
    Stream stream (writing);

    stream.pass (ownSpelling);

    if (!writing && stream.lastBits() != otherSpelling)
    {
        std::fprintf (stderr, "the stream does not come from a build with the other spelling (this one uses %s)\n",
                      spellingName);
        return 1;
    }

    for (const auto& scenario : engineScenarios::scenarios())
        if (!runScenario (scenario, stream, writing))
            return 1;

    if (writing)
        return std::fflush (stdout) == 0 ? 0 : 1;

    if (std::fgetc (stdin) != EOF)
    {
        std::fprintf (stderr, "the other build's stream is longer than this one's\n");
        return 1;
    }

    std::printf ("%s and the other build: the same bits throughout\n", spellingName);
    return 0;
}
