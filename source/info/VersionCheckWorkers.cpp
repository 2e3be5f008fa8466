#include "info/VersionCheckWorkers.h"

bool CancellableRequest::attach (juce::WebInputStream& pendingStream)
{
    const std::lock_guard<std::mutex> lock (mutex);

    if (cancelled)
        return false;

    stream = &pendingStream;
    return true;
}

void CancellableRequest::detach()
{
    const std::lock_guard<std::mutex> lock (mutex);
    stream = nullptr;
}

void CancellableRequest::cancel()
{
    const std::lock_guard<std::mutex> lock (mutex);
    cancelled = true;

    // Makes the stream's connect return at its next step, whatever the server does.
    if (stream != nullptr)
        stream->cancel();
}

namespace
{
VersionCheckWorkers* workersInstance = nullptr;
} // namespace

VersionCheckWorkers& VersionCheckWorkers::instance()
{
    if (workersInstance == nullptr)
        workersInstance = new VersionCheckWorkers();

    return *workersInstance;
}

void VersionCheckWorkers::start (std::function<void (CancellableRequest&)> check)
{
    joinFinished();

    auto request = std::make_shared<CancellableRequest>();
    workers.push_back ({request, {}});

    try
    {
        workers.back().thread = std::thread (
            [request, body = std::move (check)]
            {
                juce::Thread::setCurrentThreadName ("version check");
                body (*request);
                request->finished = true;

                // The message thread joins the finished thread soon, not only when the next check
                // starts. The message is dropped if the framework is already shutting down.
                juce::MessageManager::callAsync (
                    []
                    {
                        if (workersInstance != nullptr)
                            workersInstance->joinFinished();
                    });
            });
    }
    catch (...)
    {
        workers.pop_back();
        throw;
    }
}

int VersionCheckWorkers::running()
{
    if (workersInstance == nullptr)
        return 0;

    int count = 0;

    for (const auto& worker : workersInstance->workers)
        count += worker.request->finished ? 0 : 1;

    return count;
}

void VersionCheckWorkers::joinFinished()
{
    for (auto worker = workers.begin(); worker != workers.end();)
    {
        if (worker->request->finished)
        {
            worker->thread.join();
            worker = workers.erase (worker);
        }
        else
        {
            ++worker;
        }
    }
}

VersionCheckWorkers::~VersionCheckWorkers()
{
    // Cancel all first, so that the threads wind down together.
    for (auto& worker : workers)
        worker.request->cancel();

    for (auto& worker : workers)
        worker.thread.join();

    workersInstance = nullptr;
}
