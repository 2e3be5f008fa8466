// The version check against real servers on 127.0.0.1, plain HTTP and HTTPS: what the editor asks,
// which answers announce a newer version, and an editor that stays usable whatever the server does.

#include "InfoTestSupport.h"
#include "LocalHttpServer.h"

#include "editor/EditorTestSupport.h"
#include "info/VersionCheck.h"
#include "info/VersionCheckWorkers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace InfoTestSupport;
using EditorTestSupport::pumpMessagesFor;
using EditorTestSupport::pumpMessagesUntil;

namespace
{
using Response = LocalHttpServer::Response;

// A tick counter on the real editor, to see what each timer tick does.
struct CountingEditor : public TarnovellAudioProcessorEditor
{
    using TarnovellAudioProcessorEditor::TarnovellAudioProcessorEditor;

    void timerCallback() override
    {
        ++ticks;
        TarnovellAudioProcessorEditor::timerCallback();
    }

    int ticks = 0;
};

struct VersionCheck : public testing::Test
{
    TestEnvironment environment;
    ScopedProductInfoEnvironment useEnvironment{environment};
    TarnovellAudioProcessor processor;

    void useServer (const LocalHttpServer& server, const std::string& path = "/tarnovell_update.php")
    {
        environment.endpoint = juce::URL (server.url (path));
    }

    // The notice as the user sees it: the badge of a showing editor after a tick.
    bool noticeShownAfterCheck (TarnovellAudioProcessorEditor& editor)
    {
        EXPECT_TRUE (waitForVersionChecks (15000));
        editor.timerCallback();
        return badgeOf (editor).isVisible();
    }
};

TEST_F (VersionCheck, AsksOnceWithTheVersionAndShowsTheBadgeOnlyFor202)
{
    struct Case
    {
        Response answer;
        bool notice;
    };

    const Case cases[]{
        {{202, ""}, true},  {{200, "A newer version, 2.0.0, is available."}, false},
        {{204, ""}, false}, {{404, "not found"}, false},
        {{500, ""}, false}, {{302, ""}, false}, // a redirect without a place to go
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer.status);
        LocalHttpServer server ([&c] (const std::string&) { return c.answer; });
        useServer (server);
        ShownEditor shown (processor);

        EXPECT_EQ (noticeShownAfterCheck (shown.editor), c.notice);

        const auto requests = server.requests();
        ASSERT_EQ (requests.size(), 1u);
        EXPECT_EQ (requests[0].substr (0, requests[0].find ("\r\n")), "GET /tarnovell_update.php?v=1.0.0 HTTP/1.1");
        EXPECT_EQ (requests[0].find ("Content-Length"), std::string::npos);
    }
}

TEST_F (VersionCheck, FollowsFiveRedirectsButNotSix)
{
    // /hop/N redirects to /hop/N-1; /hop/0 announces a newer version.
    LocalHttpServer server (
        [] (const std::string& target)
        {
            const auto hops = std::stoi (target.substr (5));
            return hops == 0 ? Response{202} : Response{302, "", "/hop/" + std::to_string (hops - 1)};
        });

    for (auto [redirects, notice] : {std::pair{5, true}, std::pair{6, false}})
    {
        SCOPED_TRACE (redirects);
        useServer (server, "/hop/" + std::to_string (redirects));
        ShownEditor shown (processor);
        EXPECT_EQ (noticeShownAfterCheck (shown.editor), notice);
    }
}

TEST_F (VersionCheck, BadgeFollowsTheFlagAtTheNextTickWhileShowing)
{
    LocalHttpServer server ([] (const std::string&) { return Response{202}; });
    useServer (server);
    CountingEditor editor (processor);
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);

    // Not showing: the answer arrives, ticks pass, the badge stays as it was.
    ASSERT_TRUE (waitForVersionChecks (15000));
    pumpMessagesFor (200);
    EXPECT_GT (editor.ticks, 1);
    EXPECT_FALSE (badgeOf (editor).isVisible());

    // Shown again: the very next tick shows it.
    editor.setVisible (true);
    const auto ticksBefore = editor.ticks;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.ticks > ticksBefore; }, 2000));
    EXPECT_TRUE (badgeOf (editor).isVisible());

    // A click on it opens the prompt.
    click (badgeOf (editor));
    const auto windows = visibleAlertWindows();
    ASSERT_EQ (windows.size(), 1u);
    EXPECT_EQ (windows[0]->getName(), "New Tarnovell is released");
    editor.removeFromDesktop();
}

TEST_F (VersionCheck, TwoEditorsKeepTheirOwnAnswer)
{
    LocalHttpServer server ([] (const std::string& target)
                            { return Response{target.rfind ("/new", 0) == 0 ? 202 : 200}; });
    TarnovellAudioProcessor otherProcessor;

    useServer (server, "/new/tarnovell_update.php");
    ShownEditor withNotice (processor);
    useServer (server, "/same/tarnovell_update.php");
    ShownEditor withoutNotice (otherProcessor);

    EXPECT_TRUE (noticeShownAfterCheck (withNotice.editor));
    EXPECT_FALSE (noticeShownAfterCheck (withoutNotice.editor));
    EXPECT_EQ (server.requests().size(), 2u);
}

// The HTTPS update servers of tls_update_server.py on 127.0.0.1, whose certificates a certificate
// authority made for this test issued. The version check trusts that authority through the
// environment only, never through the system's store.
class LocalHttpsServers
{
public:
    enum Certificate
    {
        trusted,    // for 127.0.0.1; the path chooses how the server answers
        otherHost,  // from the test's authority, for another host name
        selfSigned, // for 127.0.0.1, vouched for by nobody
    };

    LocalHttpsServers()
    {
        folder.createDirectory();

        if (!process.start (juce::StringArray ("python3", TARNOVELL_TLS_SERVER_SCRIPT, folder.getFullPathName()),
                            juce::ChildProcess::wantStdOut))
            throw std::runtime_error ("cannot start the TLS servers");

        juce::String line;
        char character = 0;
        while (process.readProcessOutput (&character, 1) == 1 && character != '\n')
            line += juce::String::charToString (character);

        ports = juce::StringArray::fromTokens (line, false);
        if (ports.size() != 3)
            throw std::runtime_error ("the TLS servers did not start");
    }

    ~LocalHttpsServers()
    {
        process.kill();
        folder.deleteRecursively();
    }

    LocalHttpsServers (const LocalHttpsServers&) = delete;
    LocalHttpsServers& operator= (const LocalHttpsServers&) = delete;

    juce::File authorities() const { return folder.getChildFile ("ca.pem"); }

    juce::String url (Certificate certificate, const juce::String& path) const
    {
        return "https://127.0.0.1:" + ports[certificate] + path;
    }

    bool waitForRequest (const juce::String& path, int timeoutMs) const
    {
        return pumpMessagesUntil (
            [&] { return juce::StringArray::fromLines (requestLog.loadFileAsString()).contains (path); }, timeoutMs);
    }

private:
    const juce::File folder = juce::File::createTempFile ("version-check-tls");
    const juce::File requestLog = folder.getChildFile ("requests.log"); // each request's path, a line each
    juce::ChildProcess process;
    juce::StringArray ports;
};

struct VersionCheckOverTls : public VersionCheck
{
    LocalHttpsServers servers;

    VersionCheckOverTls() { environment.authorities = servers.authorities(); }
};

// What `curl` (another TLS library) makes of the servers' certificates, trusting the test's
// authority: only the first is accepted, and the other two do answer 202 once nothing is checked.
TEST_F (VersionCheckOverTls, ServersAsAnotherClientSeesThem)
{
    const auto statusFromCurl = [] (const juce::String& options, const juce::String& address)
    {
        juce::ChildProcess curl;
        EXPECT_TRUE (curl.start ("curl -s -o /dev/null -w %{http_code} " + options + " " + address));
        return curl.readAllProcessOutput();
    };

    const auto caOption = "--cacert " + servers.authorities().getFullPathName();
    EXPECT_EQ (statusFromCurl (caOption, servers.url (LocalHttpsServers::trusted, "/keep-alive")), "202");

    for (auto refused : {LocalHttpsServers::otherHost, LocalHttpsServers::selfSigned})
    {
        SCOPED_TRACE (refused);
        EXPECT_EQ (statusFromCurl (caOption, servers.url (refused, "/")), "000");
        EXPECT_EQ (statusFromCurl ("-k", servers.url (refused, "/")), "202");
    }
}

// Whatever the server does once a whole 202 status line has arrived over the verified connection,
// the check reports a newer version; whatever goes wrong before that, it does not. Each row runs
// the check the editor starts, with the environment's update address and certificate authorities.
TEST_F (VersionCheckOverTls, A202StatusLineCountsWhateverFollowsIt)
{
    struct Row
    {
        const char* server;
        LocalHttpsServers::Certificate certificate;
        const char* path;
        bool newVersion;
    };

    const Row rows[]{
        {"202, body ended by a close without the TLS close alert", LocalHttpsServers::trusted, "/close-delimited",
         true},
        {"202 with Content-Length, connection kept alive", LocalHttpsServers::trusted, "/keep-alive", true},
        {"202, chunked body cut before its last chunk", LocalHttpsServers::trusted, "/chunked-cut-short", true},
        {"202, empty body ended by a close without alert", LocalHttpsServers::trusted, "/empty-body", true},
        {"202, then a TCP reset where the body should be", LocalHttpsServers::trusted, "/reset-before-body", true},
        {"202, body longer than its Content-Length", LocalHttpsServers::trusted, "/longer-than-announced", true},
        {"200 with a body naming a newer version", LocalHttpsServers::trusted, "/newer-version-in-200", false},
        {"5 redirects, then 202", LocalHttpsServers::trusted, "/hop/5", true},
        {"6 redirects, then 202", LocalHttpsServers::trusted, "/hop/6", false},
        {"certificate for another host name", LocalHttpsServers::otherHost, "/tarnovell_update.php", false},
        {"self-signed certificate", LocalHttpsServers::selfSigned, "/tarnovell_update.php", false},
        {"status line cut in the middle", LocalHttpsServers::trusted, "/status-line-cut", false},
        {"TLS handshake, then nothing until the time-out", LocalHttpsServers::trusted, "/silent", false},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.server);
        environment.endpoint = juce::URL (servers.url (row.certificate, row.path));
        auto result = std::make_shared<VersionCheckResult>();
        startVersionCheck (result, environment);
        ASSERT_TRUE (waitForVersionChecks (15000));
        EXPECT_EQ (result->newVersionAvailable.load(), row.newVersion);
    }
}

// The first row above as the user meets it: the editor shows the badge.
TEST_F (VersionCheckOverTls, BadgeShowsFor202ClosedWithoutTheAlert)
{
    environment.endpoint = juce::URL (servers.url (LocalHttpsServers::trusted, "/close-delimited"));
    ShownEditor shown (processor);
    EXPECT_TRUE (noticeShownAfterCheck (shown.editor));
}

// A server that completes the TLS handshake, takes the request and never answers: the editor keeps
// working all the while, and the host closes it at once, without waiting for the check.
TEST_F (VersionCheckOverTls, SilentServerLeavesTheEditorResponsiveAndClosable)
{
    environment.endpoint = juce::URL (servers.url (LocalHttpsServers::trusted, "/silent"));
    auto editor = std::make_unique<CountingEditor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);

    ASSERT_TRUE (servers.waitForRequest ("/silent", 10000));
    ASSERT_EQ (VersionCheckWorkers::running(), 1);

    // While the request hangs, the timer keeps ticking and automation reaches the fader.
    pumpMessagesFor (1000);
    EXPECT_GE (editor->ticks, 10);
    EditorTestSupport::automate (*processor.bottomParam, 0.42f);
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return std::abs (EditorTestSupport::faderNamed (*editor, "Bottom").getValue() - 0.42) < 1.0e-6; }, 1000));

    // Closing leaves the check waiting for its time-out (some 2 s away) on its own.
    const auto closing = std::chrono::steady_clock::now();
    editor.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - closing, std::chrono::milliseconds (1000));
    EXPECT_EQ (VersionCheckWorkers::running(), 1);
}

// The host closes the editor while the server still holds the request; the answer (202) arrives
// for an editor that no longer exists.
TEST_F (VersionCheck, AnswerForAClosedEditorGoesNowhere)
{
    LocalHttpServer server ([] (const std::string&) { return Response{202}; });
    server.hold();
    useServer (server);

    auto editor = std::make_unique<TarnovellAudioProcessorEditor> (processor);
    ASSERT_TRUE (server.waitForRequests (1, 10000));
    editor.reset();

    server.release();
    ASSERT_TRUE (waitForVersionChecks (15000));
    EXPECT_EQ (server.answersSent(), 1);

    // A new editor starts from no notice and asks again.
    ShownEditor reopened (processor);
    reopened.editor.timerCallback();
    EXPECT_FALSE (badgeOf (reopened.editor).isVisible());
    ASSERT_TRUE (waitForVersionChecks (15000));
    EXPECT_EQ (server.requests().size(), 2u);
}
} // namespace
