// The plug-in's editor in a real window, with the version check pointed at a real server on
// 127.0.0.1 that answers 202, for the real-window test to look at and click. It prints what a host
// and a user would see, one line per event:
//   editor X Y                       the editor's top-left corner on screen, once it shows
//   begin|end INDEX, value INDEX V   parameter gestures and values the host is told about
//   badge visible
//   window "TITLE" button "TEXT" X Y   each visible alert window and its buttons' centres
//   browser URL                      a page the user chose to open
// It runs until killed.
//   editor_window_host STATUS        the status the local update service answers with

#include "InfoTestSupport.h"
#include "LocalHttpServer.h"

#include <iostream>

namespace
{
struct PrintingEnvironment : public InfoTestSupport::TestEnvironment
{
    void openInBrowser (const juce::URL& page) const override
    {
        std::cout << "browser " << page.toString (true) << std::endl;
    }
};

struct PrintingHost : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        std::cout << "value " << index << " " << value << std::endl;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        std::cout << "begin " << index << std::endl;
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        std::cout << "end " << index << std::endl;
    }
};

// Reports what appears on screen as it appears.
struct ScreenWatcher : public juce::Timer
{
    explicit ScreenWatcher (juce::Component& editorToWatch) : editor (editorToWatch) { startTimer (20); }

    void timerCallback() override
    {
        if (!editorReported && editor.isShowing())
        {
            const auto origin = editor.getScreenPosition();
            std::cout << "editor " << origin.x << " " << origin.y << std::endl;
            editorReported = true;
        }

        if (!badgeReported && InfoTestSupport::badgeOf (editor).isShowing())
        {
            std::cout << "badge visible" << std::endl;
            badgeReported = true;
        }

        juce::String windows;

        for (auto* window : InfoTestSupport::visibleAlertWindows())
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                {
                    const auto centre = button->getScreenBounds().getCentre();
                    windows << "window \"" << window->getName() << "\" button \"" << button->getButtonText().trim()
                            << "\" " << centre.x << " " << centre.y << "\n";
                }

        if (windows != lastWindows)
            std::cout << windows << std::flush;

        lastWindows = windows;
    }

    juce::Component& editor;
    bool editorReported = false, badgeReported = false;
    juce::String lastWindows;
};
} // namespace

int main (int argc, char** argv)
{
    const int status = argc > 1 ? juce::String (argv[1]).getIntValue() : 202;
    const juce::ScopedJuceInitialiser_GUI framework;

    LocalHttpServer updateService ([status] (const std::string&) { return LocalHttpServer::Response{status}; });
    PrintingEnvironment environment;
    environment.language = ProductInfoEnvironment().displayLanguage();
    environment.endpoint = juce::URL (updateService.url ("/tarnovell_update.php"));
    const ScopedProductInfoEnvironment useEnvironment (environment);

    TarnovellAudioProcessor processor;
    PrintingHost host;
    processor.addListener (&host);

    {
        juce::DocumentWindow window ("Tarnovell", juce::Colours::black, 0, true);
        window.setUsingNativeTitleBar (true);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);

        ScreenWatcher watcher (*editor);
        juce::MessageManager::getInstance()->runDispatchLoop();

        window.clearContentComponent();
    }

    processor.removeListener (&host);
    return 0;
}
