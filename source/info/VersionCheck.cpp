#include "info/VersionCheck.h"

#include "info/ProductInfoEnvironment.h"
#include "info/ProductInfoSettings.h"
#include "info/VersionCheckWorkers.h"

#if JUCE_LINUX && JUCE_USE_CURL
namespace juce
{
// From the framework patch in cmake/patches: the certificate authorities that the calling thread's
// requests trust in place of the system's (empty for the system's).
void setCertificateAuthoritiesForThisThread (const String& file);
} // namespace juce
#endif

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

void checkForNewVersion (VersionCheckResult& result, const juce::URL& address, const juce::File& certificateAuthorities,
                         CancellableRequest& request)
{
#if JUCE_LINUX && JUCE_USE_CURL
    // Each check has a thread of its own, so this reaches its request alone. No file, no path: the
    // system's store.
    juce::setCertificateAuthoritiesForThisThread (certificateAuthorities.getFullPathName());
#else
    juce::ignoreUnused (certificateAuthorities);
#endif

    // The stream URL::createInputStream would open with these options, made here so that it can be
    // cancelled while it waits: parameters stay in the address (GET), no progress callback.
    juce::WebInputStream stream (address, false);
    stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (maxRedirects);

    if (!request.attach (stream))
        return;

    const bool connected = stream.connect (nullptr);
    request.detach();

    if (!connected)
        return;

    // The status is that of the last status line received whole over the verified connection, 0
    // when none arrived (a refused certificate, a time-out, a cut status line). A transport error
    // after it, while the body comes (many servers close TLS without the close alert), leaves the
    // stream in error but does not change the answer, which the status alone carries. A redirect
    // beyond the fifth is an error whose status is the redirect's own.
    result.newVersionAvailable = stream.getStatusCode() == newVersionStatus;
}

void startVersionCheck (std::shared_ptr<VersionCheckResult> result, const ProductInfoEnvironment& environment)
{
    VersionCheckWorkers::instance().start (
        [result = std::move (result), address = versionCheckAddress (environment.updateEndpoint()),
         authorities = environment.certificateAuthorities()] (CancellableRequest& request)
        {
            checkForNewVersion (*result, address, authorities, request);
            result->finished = true;
        });
}
