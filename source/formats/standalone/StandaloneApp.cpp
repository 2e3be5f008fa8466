// The Standalone application: the framework's plug-in holder in our own window, which says when no
// audio device could be opened instead of showing a silent editor.

#include "SettingsFileCheck.h"
#include "StandaloneWindow.h"

namespace
{
class StandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // The audio set-up and the last state live where the framework's Standalone keeps them.
        juce::PropertiesFile::Options options;
        options.applicationName = JucePlugin_Name;
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        options.osxLibrarySubFolder = "Application Support";

        const auto check = checkSettingsFile (options.getDefaultFile());
        if (check.fileUsable)
        {
            settings = std::make_unique<juce::PropertiesFile> (options);
        }
        else
        {
            options.doNotSave = true;
            settings = std::make_unique<juce::PropertiesFile> (juce::File(), options);
        }

        window = std::make_unique<StandaloneWindow> (settings.get(), check.notice);
        window->setVisible (true);
    }

    void shutdown() override
    {
        window = nullptr;
        if (settings != nullptr)
            settings->saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->savePluginState();

        // An open dialog is closed first; the quit request comes back once it has gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay (100,
                                         []
                                         {
                                             if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                 app->systemRequestedQuit();
                                         });
        else
            quit();
    }

private:
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<StandaloneWindow> window;
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (StandaloneApp)
