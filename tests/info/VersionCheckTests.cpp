// The version check against real servers on 127.0.0.1: what the editor asks, which answers
// announce a newer version, and an editor that stays usable whatever the server does.

#include "InfoTestSupport.h"
#include "LocalHttpServer.h"

#include "editor/EditorTestSupport.h"
#include "info/VersionCheckWorkers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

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

// A server that takes the connection and never answers: the check gives up after its time-out and
// the editor keeps working all the while.
TEST_F (VersionCheck, SilentServerLeavesNoNoticeAndTheEditorResponsive)
{
    LocalHttpServer server ([] (const std::string&) { return Response{202, "", "", true}; });
    useServer (server);
    CountingEditor editor (processor);
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor.setVisible (true);

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE (server.waitForRequests (1, 10000));
    ASSERT_EQ (VersionCheckWorkers::running(), 1);

    // While the request hangs, the timer keeps ticking and automation reaches the fader.
    pumpMessagesFor (1000);
    EXPECT_GE (editor.ticks, 10);
    EditorTestSupport::automate (*processor.bottomParam, 0.42f);
    ASSERT_TRUE (pumpMessagesUntil (
        [&] { return std::abs (EditorTestSupport::faderNamed (editor, "Bottom").getValue() - 0.42) < 1.0e-6; }, 1000));
    EXPECT_EQ (VersionCheckWorkers::running(), 1);

    ASSERT_TRUE (waitForVersionChecks (15000));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_LT (waited, std::chrono::seconds (8));
    EXPECT_EQ (server.answersSent(), 0);
    editor.timerCallback();
    EXPECT_FALSE (badgeOf (editor).isVisible());
    editor.removeFromDesktop();
}

// A real TLS server whose certificate nobody vouches for; it would announce a newer version.
TEST_F (VersionCheck, RefusesAnUntrustedCertificate)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    juce::ChildProcess tlsServer;
    ASSERT_TRUE (
        tlsServer.start (juce::StringArray ("python3", TARNOVELL_TLS_SERVER_SCRIPT, folder.getFile().getFullPathName()),
                         juce::ChildProcess::wantStdOut));

    juce::String port;
    char digit = 0;
    while (tlsServer.readProcessOutput (&digit, 1) == 1 && digit != '\n')
        port += juce::String::charToString (digit);
    ASSERT_GT (port.getIntValue(), 0) << "the TLS server did not start";

    const auto address = "https://127.0.0.1:" + port + "/tarnovell_update.php";

    // With verification off, the server really does answer 202 (checked with the curl tool).
    juce::ChildProcess insecureCurl;
    ASSERT_TRUE (insecureCurl.start ("curl -sk -o /dev/null -w %{http_code} " + address + "?v=1.0.0"));
    EXPECT_EQ (insecureCurl.readAllProcessOutput(), "202") << address;

    environment.endpoint = juce::URL (address);
    ShownEditor shown (processor);
    EXPECT_FALSE (noticeShownAfterCheck (shown.editor));

    tlsServer.kill();
    folder.getFile().deleteRecursively();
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
