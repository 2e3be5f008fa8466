#pragma once

#include <functional>
#include <memory>

// Wakes the message thread from any thread, the audio thread included: wake() takes no lock and
// allocates nothing, and the message thread runs the given function soon after. On Linux the
// framework's event loop watches an eventfd for it; elsewhere no such wake exists (isAvailable() is
// false), and whoever relies on it must keep polling instead.
class MessageThreadWake
{
public:
    // Message thread only, like the destructor.
    explicit MessageThreadWake (std::function<void()> onWake);
    ~MessageThreadWake();

    // Any thread; cheap enough to call for every change, though one call per sleep is all it needs.
    void wake() const noexcept;

    bool isAvailable() const noexcept;

private:
    struct Watched;

    // Shared with the event loop's copy of the callback, which may still run once after this is gone.
    std::shared_ptr<Watched> watched;

    MessageThreadWake (const MessageThreadWake&) = delete;
    MessageThreadWake& operator= (const MessageThreadWake&) = delete;
};
