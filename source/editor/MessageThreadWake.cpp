#include "editor/MessageThreadWake.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX
#include <sys/eventfd.h>
#include <unistd.h>
#endif

struct MessageThreadWake::Watched
{
    std::function<void()> onWake;
    int fd = -1;

    ~Watched()
    {
#if JUCE_LINUX
        if (fd >= 0)
            ::close (fd);
#endif
    }
};

MessageThreadWake::MessageThreadWake (std::function<void()> onWake) : watched (std::make_shared<Watched>())
{
    watched->onWake = std::move (onWake);

#if JUCE_LINUX
    // Without a message manager there is no event loop to watch the descriptor (the framework would
    // drop the callback without a word), so no wake either.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    watched->fd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);

    if (watched->fd < 0)
        return;

    // The event loop gathers the callbacks of all ready descriptors before it runs any, so an
    // earlier one (a window's close) may destroy this object while ours is still to come: the
    // callback holds the shared part, which then has no function to run.
    juce::LinuxEventLoop::registerFdCallback (watched->fd,
                                              [shared = watched] (int fd)
                                              {
                                                  eventfd_t count = 0;
                                                  if (::eventfd_read (fd, &count) == 0 && shared->onWake)
                                                      shared->onWake();
                                              });
#endif
}

MessageThreadWake::~MessageThreadWake()
{
#if JUCE_LINUX
    if (watched->fd >= 0)
        juce::LinuxEventLoop::unregisterFdCallback (watched->fd);
#endif

    // The descriptor stays open until the last copy of the callback is gone, so that it cannot be
    // reused for another file that the callback would then read.
    watched->onWake = nullptr;
}

void MessageThreadWake::wake() const noexcept
{
#if JUCE_LINUX
    // A non-blocking add to the eventfd's counter: no lock in this process, no allocation.
    if (watched->fd >= 0)
        ::eventfd_write (watched->fd, 1);
#endif
}

bool MessageThreadWake::isAvailable() const noexcept { return watched->fd >= 0; }
