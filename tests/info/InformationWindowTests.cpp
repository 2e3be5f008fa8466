// The about window and the update prompt: what a click opens, the buttons and what each leads to,
// and handlers that arrive after the editor is gone.

#include "InfoTestSupport.h"
#include "LocalHttpServer.h"

#include "editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace InfoTestSupport;
using EditorTestSupport::pumpMessagesFor;

namespace
{
const juce::String homePage = "https://www.velor-audio.com/";

// An editor whose version check has been answered by a real local server with the given status.
struct AnsweredEditor : public testing::Test
{
    // Read by the server's threads.
    std::atomic<int> status{200};
    LocalHttpServer server{[this] (const std::string&) { return LocalHttpServer::Response{status}; }};
    TestEnvironment environment;
    ScopedProductInfoEnvironment useEnvironment{environment};
    RestoresDefaultTypeface restoreTypeface;
    TarnovellAudioProcessor processor;

    std::unique_ptr<TarnovellAudioProcessorEditor> openEditor (int answer, const char* language = "en-US")
    {
        status = answer;
        environment.language = language;
        environment.endpoint = juce::URL (server.url ("/tarnovell_update.php"));
        auto editor = std::make_unique<TarnovellAudioProcessorEditor> (processor);
        EXPECT_TRUE (waitForVersionChecks (10000));
        return editor;
    }
};

using AboutWindow = AnsweredEditor;

TEST_F (AboutWindow, EachClickReplacesTheWindowAndOkOrEscapeHideIt)
{
    auto editor = openEditor (200);

    click (nameplateOf (*editor));
    auto windows = visibleAlertWindows();
    ASSERT_EQ (windows.size(), 1u);
    auto* first = windows[0];
    EXPECT_TRUE (first->isCurrentlyModal());

    click (buttonNamed (*windows[0], "  OK  "));
    EXPECT_TRUE (visibleAlertWindows().empty());

    // The hidden window is destroyed by the next click, which shows a new one.
    const juce::Component::SafePointer<juce::AlertWindow> firstWindow (first);
    click (nameplateOf (*editor));
    windows = visibleAlertWindows();
    ASSERT_EQ (windows.size(), 1u);
    EXPECT_EQ (firstWindow.getComponent(), nullptr);

    pressEscape (*windows[0]);
    EXPECT_TRUE (visibleAlertWindows().empty());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

using UpdatePrompt = AnsweredEditor;

TEST_F (UpdatePrompt, OffersThePageOnEitherClickAndKeepsTheNotice)
{
    auto editor = openEditor (202);

    for (auto* source : {&nameplateOf (*editor), &badgeOf (*editor)})
    {
        click (*source);
        const auto windows = visibleAlertWindows();
        ASSERT_EQ (windows.size(), 1u);
        EXPECT_EQ (windows[0]->getName(), "New Tarnovell is released");
        EXPECT_EQ (messageOf (*windows[0]), "Do you want to get the new version ? ");
        EXPECT_EQ (buttonTextsOf (*windows[0]), juce::StringArray ("Yes, open the webpage", "No, check later"));

        click (buttonNamed (*windows[0], "Yes, open the webpage"));
    }

    // Each time the page opens in the browser and nothing else follows; the notice stays, so the
    // second click offered the page again.
    ASSERT_EQ (environment.pagesOpened.size(), 2u);
    EXPECT_EQ (environment.pagesOpened[0].toString (true), homePage);
    EXPECT_EQ (environment.pagesOpened[1].toString (true), homePage);
    EXPECT_TRUE (visibleAlertWindows().empty());
}

TEST_F (UpdatePrompt, LaterAndEscapeLeadToTheAboutWindowInTheClicksLanguage)
{
    struct Case
    {
        const char* language;
        const char* laterButton;
        bool escape;
        const char* expectedPromptTitle;
        const char* expectedAboutTitle;
    };

    const Case cases[]{
        {"en-US", "No, check later", false, "New Tarnovell is released", "About Tarnovell"},
        {"en-US", nullptr, true, "New Tarnovell is released", "About Tarnovell"},
        {"ja-JP", "いいえ", false, "新しいバージョンのTarnovellがリリースされています", "Tarnovellについて"},
        {"ja-JP", nullptr, true, "新しいバージョンのTarnovellがリリースされています", "Tarnovellについて"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.language << (c.escape ? " escape" : " later"));
        auto editor = openEditor (202, c.language);

        click (nameplateOf (*editor));
        auto windows = visibleAlertWindows();
        ASSERT_EQ (windows.size(), 1u);
        EXPECT_EQ (windows[0]->getName().toStdString(), c.expectedPromptTitle);

        if (juce::String (c.language) == "ja-JP")
        {
            EXPECT_EQ (messageOf (*windows[0]).toStdString(), "Webサイトから新しいバージョンを入手しますか？ ");
            EXPECT_EQ (buttonTextsOf (*windows[0]),
                       juce::StringArray (juce::String::fromUTF8 (u8"はい"), juce::String::fromUTF8 (u8"いいえ")));
        }

        // The texts were fixed at the click: a language change meanwhile does not reach them.
        environment.language = "fr-FR";

        if (c.escape)
            pressEscape (*windows[0]);
        else
            click (buttonNamed (*windows[0], juce::String::fromUTF8 (c.laterButton)));

        windows = visibleAlertWindows();
        ASSERT_EQ (windows.size(), 1u);
        EXPECT_EQ (windows[0]->getName().toStdString(), c.expectedAboutTitle);
        EXPECT_EQ (buttonTextsOf (*windows[0]), juce::StringArray ("  OK  "));
        EXPECT_TRUE (environment.pagesOpened.empty());

        click (buttonNamed (*windows[0], "  OK  "));
    }
}

// The host may close the editor while a window is open; the framework then reports the window's
// end later, to a handler whose editor is gone.
TEST_F (UpdatePrompt, HandlersArrivingAfterTheEditorIsGoneDoNothing)
{
    for (bool promptOpen : {true, false})
    {
        SCOPED_TRACE (promptOpen ? "prompt" : "about window");
        auto editor = openEditor (promptOpen ? 202 : 200);
        click (nameplateOf (*editor));
        ASSERT_EQ (visibleAlertWindows().size(), 1u);

        editor.reset();
        pumpMessagesFor (100);

        EXPECT_TRUE (visibleAlertWindows().empty());
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
        EXPECT_TRUE (environment.pagesOpened.empty());
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}
} // namespace
