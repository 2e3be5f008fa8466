/*
 * A host stream over borrowed bytes. Each read copies from the shared cursor, capped by the
 * request, by behaviour.largestRead and by the bytes left, and may report a count other than what
 * it copied. seek and tell move and report that same cursor, and a size is offered only when
 * behaviour.offersSize is set.
 */
#include "HostStateStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

HostStateStream::HostStateStream (const char* data, std::size_t size, Behaviour streamBehaviour)
    : bytes (data), length (static_cast<int64> (size)), behaviour (streamBehaviour)
{
}

tresult PLUGIN_API HostStateStream::queryInterface (const TUID iid, void** object)
{
    if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IBStream::iid))
    {
        addRef();
        *object = static_cast<IBStream*> (this);
        return kResultOk;
    }

    if (behaviour.offersSize && FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
    {
        addRef();
        *object = static_cast<ISizeableStream*> (this);
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostStateStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // A negative request counts as 0. For example, asking for 100 with largestRead 64 and 30 bytes
    // left copies 30.
    const auto wanted = std::min<int64> ({std::max<int32> (numBytes, 0), behaviour.largestRead, length - cursor});
    const auto count = static_cast<int32> (std::max<int64> (wanted, 0));

    if (count > 0)
        std::memcpy (buffer, bytes + cursor, static_cast<std::size_t> (count));
    // The cursor moves by what was copied, even when a different count is reported.
    cursor += count;

    if (numBytesRead != nullptr)
        *numBytesRead = behaviour.misreportsCount ? behaviour.reportedCount : count;
    return kResultOk;
}

tresult PLUGIN_API HostStateStream::seek (int64 position, int32 mode, int64* result)
{
    // Any mode other than set or current counts from the end.
    const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? cursor : length;
    const auto target = base + position;

    // A target equal to length is allowed; reads from there copy nothing.
    if (target < 0 || target > length)
        return kInvalidArgument;

    cursor = target;
    if (result != nullptr)
        *result = cursor;
    return kResultOk;
}

tresult PLUGIN_API HostStateStream::tell (int64* position)
{
    if (position == nullptr)
        return kInvalidArgument;

    *position = cursor;
    return kResultOk;
}

tresult PLUGIN_API HostStateStream::getStreamSize (int64& size)
{
    size = length;
    return kResultOk;
}
