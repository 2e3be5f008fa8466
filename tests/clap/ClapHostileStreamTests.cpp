// State streams that lie: each is read by a fresh instance in a forked child with a time limit, its
// bytes ending right before an unreadable page. Nothing of a hostile stream is applied, and the
// plug-in carries on: it saves a valid state, processes a block with finite output, and its own
// block restores to itself.
//
// Before the wrapper's patch (patches/clap-juce-wrapper.cpp.patch), a read that reported more bytes
// than it was given room for had the wrapper copy from past its buffer on the stack (64 MiB: a
// segmentation fault), and a stream that never ends was read until memory ran out.

#include "TarnovellClap.h"
#include "support/GuardedBytes.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorStateBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace
{
// What the stream says it read, given the bytes it copied and the room it was offered.
using Report = std::function<int64_t (size_t copied, uint64_t room)>;

struct HostileStream
{
    const GuardedBytes& bytes;
    Report report;
    bool endless;
    size_t position = 0;
    size_t delivered = 0;
    clap_istream stream{};

    // An endless stream gives up here, so that a plug-in that keeps reading fails the case instead of
    // exhausting the machine's memory.
    static constexpr size_t endlessLimit = 256 * 1024 * 1024;

    HostileStream (const GuardedBytes& data, Report reportIn, bool endlessIn)
        : bytes (data), report (std::move (reportIn)), endless (endlessIn)
    {
        stream.ctx = this;
        stream.read = [] (const clap_istream* s, void* buffer, uint64_t room) -> int64_t
        {
            auto& me = *static_cast<HostileStream*> (s->ctx);
            if (me.endless)
            {
                if (me.delivered >= endlessLimit)
                    return 0;
                std::memset (buffer, 'x', room);
                me.delivered += room;
                return static_cast<int64_t> (room);
            }

            const auto count = std::min (static_cast<size_t> (room), me.bytes.length() - me.position);
            std::memcpy (buffer, me.bytes.data() + me.position, count);
            me.position += count;
            me.delivered += count;
            return me.report (count, room);
        };
    }
};

std::string finiteBlockFailure (LoadedClapPlugin& plugin)
{
    std::vector<std::vector<float>> signal (2, std::vector<float> (512));
    for (size_t i = 0; i < 512; ++i)
        signal[0][i] = signal[1][i] = 0.5f * std::sin (0.05f * static_cast<float> (i));
    plugin.activate (48000.0, 512);
    plugin.process (signal, 512);
    for (const auto& channel : signal)
        for (const auto sample : channel)
            if (!std::isfinite (sample))
                return "a block came out with a sample that is not finite";
    return {};
}

// Loads the stream into an instance that holds the changed values, then checks the aftermath.
std::string loadHostile (const std::string& bytes, const Report& report, bool endless)
{
    const GuardedBytes guarded (bytes);
    LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);
    const auto& own = ownStateBlock();
    if (!plugin.loadState (own))
        return "the plug-in refused its own block";

    // A stream cut short still loads, as far as the wrapper can tell; what counts is that nothing of
    // it is applied.
    HostileStream hostile (guarded, report, endless);
    plugin.extension<clap_plugin_state> (CLAP_EXT_STATE)->load (&plugin.plugin(), &hostile.stream);
    if (hostile.delivered >= HostileStream::endlessLimit)
        return "the plug-in read 256 MiB of an endless stream";

    const auto saved = plugin.saveState();
    if (saved != own)
        return "the saved state changed: " + saved;
    if (const auto failure = finiteBlockFailure (plugin); !failure.empty())
        return failure;
    if (!plugin.loadState (saved) || plugin.saveState() != saved)
        return "its own block did not restore to itself";
    return {};
}
} // namespace

TEST (ClapHostileStream, NothingIsAppliedAndThePluginCarriesOn)
{
    const auto& valid = otherStateBlock();
    const auto honest = [] (size_t copied, uint64_t) { return static_cast<int64_t> (copied); };

    const struct
    {
        const char* what;
        std::string bytes;
        Report report;
        bool endless;
    } cases[] = {
        {"every read reports 64 MiB", valid, [] (size_t, uint64_t) { return int64_t{64} << 20; }, false},
        {"every read reports one byte more than its room, even past the end", std::string (8192, 'x'),
         [] (size_t, uint64_t room) { return static_cast<int64_t> (room + 1); }, false},
        {"the stream never ends", {}, honest, true},
        {"a read error after the whole block", valid,
         [] (size_t copied, uint64_t) { return copied == 0 ? int64_t{-1} : static_cast<int64_t> (copied); }, false},
        {"the stream ends in the middle of a block", valid.substr (0, valid.size() / 2), honest, false},
    };

    for (const auto& c : cases)
        EXPECT_EQ (runIsolated ([&] { return loadHostile (c.bytes, c.report, c.endless); }, 20000), "") << c.what;
}
