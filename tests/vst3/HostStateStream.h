#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <atomic>
#include <climits>
#include <cstddef>

// A host's stream over bytes it does not own (a project's data as the host keeps it): each read is
// copied from those bytes at the stream's position, so a block placed before an unreadable page
// stays there, and nothing past its end is ever read by the stream itself.
//
// The faults of real hosts' streams can be set: no size on offer (the plug-in then reads until the
// stream runs dry), reads in small pieces, and a count of bytes read that is not what was copied.
// The interfaces have no virtual destructor by design: their objects are released, never deleted
// through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class HostStateStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    struct Behaviour
    {
        bool offersSize = true;
        Steinberg::int32 largestRead = INT_MAX;
        // When set, every read reports this count instead of what it copied.
        bool misreportsCount = false;
        Steinberg::int32 reportedCount = 0;
    };

    HostStateStream (const char* data, std::size_t size, Behaviour behaviour);
    HostStateStream (const char* data, std::size_t size) : HostStateStream (data, size, Behaviour{}) {}
    virtual ~HostStateStream() = default;

    HostStateStream (const HostStateStream&) = delete;
    HostStateStream& operator= (const HostStateStream&) = delete;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override
    {
        return Steinberg::kNotImplemented;
    }
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 position, Steinberg::int32 mode,
                                        Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* position) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override { return Steinberg::kNotImplemented; }

private:
    const char* bytes;
    Steinberg::int64 length;
    Steinberg::int64 cursor = 0;
    Behaviour behaviour;
    // Lives on the host's stack: the count is kept for the plug-in's calls, never to delete it.
    std::atomic<Steinberg::uint32> references{1};
};
#pragma GCC diagnostic pop
