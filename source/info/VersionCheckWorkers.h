#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// One pending request of a version check, which the worker registers while it waits for the
// server so that it can be cancelled from another thread.
class CancellableRequest
{
public:
    // False when the request was cancelled before it started.
    bool attach (juce::WebInputStream&);
    void detach();
    void cancel();

    std::atomic<bool> finished{false};

private:
    std::mutex mutex;
    juce::WebInputStream* stream = nullptr;
    bool cancelled = false;
};

// The threads of the version checks started in this copy of the plug-in. An editor never waits for
// its check, which may still be waiting for the server when the host closes the editor. When the
// framework shuts down (the host has closed the last plug-in instance and may unload the library
// next), every pending request is cancelled and every thread joined, so that no thread runs the
// library's code after it is unloaded. Message thread only.
class VersionCheckWorkers : private juce::DeletedAtShutdown
{
public:
    static VersionCheckWorkers& instance();

    // Runs `check` on a new thread. When no thread can be started, the thread library's error
    // propagates to the caller.
    void start (std::function<void (CancellableRequest&)> check);

    // Checks whose thread has not finished yet.
    static int running();

private:
    VersionCheckWorkers() = default;
    ~VersionCheckWorkers() override;

    void joinFinished();

    struct Worker
    {
        std::shared_ptr<CancellableRequest> request;
        std::thread thread;
    };

    std::list<Worker> workers;

    JUCE_DECLARE_NON_COPYABLE (VersionCheckWorkers)
};
