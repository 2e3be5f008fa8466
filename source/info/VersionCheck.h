#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class CancellableRequest;
class ProductInfoEnvironment;

// What an editor and its version-check worker share. The worker may outlive the editor (a closed
// window does not wait for the server), so both hold it and the last one to let go frees it.
struct VersionCheckResult
{
    std::atomic<bool> newVersionAvailable{false};

    // Set once the worker is done, whatever the outcome: newVersionAvailable changes no more.
    std::atomic<bool> finished{false};
};

// The update service's address with the one query parameter: "?v=" and the product's version.
juce::URL versionCheckAddress (const juce::URL& endpoint);

// Asks the update service once whether a newer version exists: a GET of `address`, 3000 ms to
// connect, at most 5 redirects, no extra headers; the status of the final response is kept and the
// body is never read. Only a final status line of 202 announces a newer version, and it counts
// once it has arrived, whatever the connection does after it (a close without the TLS close
// alert, a reset, a truncated body). Any failure before it (no network, unknown host, an untrusted
// certificate, a time-out, a cancellation) leaves the result as it was. `certificateAuthorities`:
// a PEM file trusted in place of the system's store, or none for the system's.
void checkForNewVersion (VersionCheckResult& result, const juce::URL& address, const juce::File& certificateAuthorities,
                         CancellableRequest& request);

// Runs checkForNewVersion on a worker thread of its own, against the update service and with the
// certificate authorities of `environment` (read here, on the message thread).
void startVersionCheck (std::shared_ptr<VersionCheckResult> result, const ProductInfoEnvironment& environment);
