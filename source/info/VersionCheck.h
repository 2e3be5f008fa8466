#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class CancellableRequest;

// What an editor and its version-check worker share. The worker may outlive the editor (a closed
// window does not wait for the server), so both hold it and the last one to let go frees it.
struct VersionCheckResult
{
    std::atomic<bool> newVersionAvailable{false};
};

// The update service's address with the one query parameter: "?v=" and the product's version.
juce::URL versionCheckAddress (const juce::URL& endpoint);

// Asks the update service once whether a newer version exists: a GET of `address`, 3000 ms to
// connect, at most 5 redirects, no extra headers; the status of the final response is kept and the
// body is never read. Only a response with status 202 announces a newer version; any failure
// (no network, unknown host, an untrusted certificate, a time-out, a cancellation) leaves the
// result as it was.
void checkForNewVersion (VersionCheckResult& result, const juce::URL& address, CancellableRequest& request);

// Runs checkForNewVersion against `endpoint` on a worker thread of its own.
void startVersionCheck (std::shared_ptr<VersionCheckResult> result, const juce::URL& endpoint);
