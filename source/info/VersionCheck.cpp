#include "info/VersionCheck.h"

#include "info/ProductInfoSettings.h"
#include "info/VersionCheckWorkers.h"

namespace
{
constexpr int connectionTimeoutMs = 3000;
constexpr int maxRedirects = 5;

// 202 Accepted: the service knows a newer version than the one sent.
constexpr int newVersionStatus = 202;
} // namespace

juce::URL versionCheckAddress (const juce::URL& endpoint)
{
    return juce::URL (endpoint.toString (false) + "?v=" + ProductInfoSettings::productVersion);
}

void checkForNewVersion (VersionCheckResult& result, const juce::URL& address, CancellableRequest& request)
{
    // The stream URL::createInputStream would open with these options, made here so that it can be
    // cancelled while it waits: parameters stay in the address (GET), no progress callback.
    juce::WebInputStream stream (address, false);
    stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (maxRedirects);

    if (!request.attach (stream))
        return;

    const bool connected = stream.connect (nullptr);
    request.detach();

    // A transport error (TLS included) still leaves a connected stream with status 0; an HTTP error
    // status is a response like any other.
    if (!connected || stream.isError())
        return;

    result.newVersionAvailable = stream.getStatusCode() == newVersionStatus;
}

void startVersionCheck (std::shared_ptr<VersionCheckResult> result, const juce::URL& endpoint)
{
    VersionCheckWorkers::instance().start (
        [result = std::move (result), address = versionCheckAddress (endpoint)] (CancellableRequest& request)
        { checkForNewVersion (*result, address, request); });
}
