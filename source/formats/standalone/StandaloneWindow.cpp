/*
 * Builds the Standalone window around the framework's plug-in holder. The holder opens the device
 * and runs the processor, and a Content component stacks the notice band over the plug-in editor.
 * Changes from the device manager and from the mute-input value both call updateNotice. It works
 * out the device message and passes it, with the unchanging settings-file message, to Content,
 * which resizes itself; the window follows, because the content was set to resize it.
 */
#include "StandaloneWindow.h"

// The notice band on top, the editor below it; the window fits itself to this component's size.
class StandaloneWindow::Content : public juce::Component
{
public:
    Content (juce::AudioProcessor& processor, std::function<void()> openSettings)
        : notice (std::move (openSettings)), editor (processor.createEditorIfNeeded())
    {
        // A processor without its own editor gets the generic one, so editor is never null after
        // this.
        if (editor == nullptr)
            editor = std::make_unique<juce::GenericAudioProcessorEditor> (processor);

        // addChildComponent leaves the band hidden until showMessages finds some text.
        addChildComponent (notice);
        addAndMakeVisible (*editor);
        fitAroundEditor();
    }

    void showMessages (const juce::String& deviceMessage, const juce::String& fileMessage)
    {
        notice.showMessage (deviceMessage);
        notice.showSettingsFileMessage (fileMessage);
        // Visibility is set before fitAroundEditor because the height counts the band only when it
        // is visible. resized is called too, so the layout is redone even when setSize leaves the
        // size unchanged.
        notice.setVisible (notice.hasMessage());
        fitAroundEditor();
        resized();
    }

    void resized() override
    {
        auto area = getLocalBounds();
        if (notice.isVisible())
            notice.setBounds (area.removeFromTop (notice.getPreferredHeight()));
        // The editor keeps its own size and is only moved down below the band.
        editor->setTopLeftPosition (area.getTopLeft());
    }

private:
    void fitAroundEditor()
    {
        // Example: a 400 x 300 editor with a one-line device message and no file message gives 400
        // x 330.
        setSize (editor->getWidth(), editor->getHeight() + (notice.isVisible() ? notice.getPreferredHeight() : 0));
    }

    AudioDeviceNotice notice;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

namespace
{
juce::Colour windowBackground()
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}
} // namespace

StandaloneWindow::StandaloneWindow (juce::PropertySet* settings, const juce::String& settingsFileNotice)
    : DocumentWindow (JucePlugin_Name, windowBackground(),
                      DocumentWindow::minimiseButton | DocumentWindow::closeButton),
      settingsFileMessage (settingsFileNotice)
{
    // The buttons go on the right (the false), which leaves the left of the title bar free for the
    // Options button placed at x = 8.
    setTitleBarButtonsRequired (DocumentWindow::minimiseButton | DocumentWindow::closeButton, false);
    // The base Component call puts the button on the window itself, over the title bar, and not in
    // the content component.
    Component::addAndMakeVisible (optionsButton);
    optionsButton.setTriggeredOnMouseDown (true);
    optionsButton.onClick = [this] { showOptionsMenu(); };

    // Opens the saved or default audio device; when there is none it carries on without one.
    holder = std::make_unique<juce::StandalonePluginHolder> (settings, false);
    holder->deviceManager.addChangeListener (this);
    // referTo shares the holder's mute value, so a change made there reaches valueChanged.
    inputMuted.referTo (holder->getMuteInputValue());
    inputMuted.addListener (this);

    setContentOwned (new Content (*holder->processor, [this] { holder->showAudioSettingsDialog(); }), true);
    // updateNotice runs before centreWithSize so that the window is centred at its size with the
    // band included.
    updateNotice();
    setResizable (false, false);
    centreWithSize (getWidth(), getHeight());
}

StandaloneWindow::~StandaloneWindow()
{
    // Listeners go first, then audio stops, then the content and its editor go before the holder
    // that owns their processor.
    inputMuted.removeListener (this);
    holder->deviceManager.removeChangeListener (this);
    holder->stopPlaying();
    clearContentComponent();
    holder = nullptr;
}

void StandaloneWindow::savePluginState() { holder->savePluginState(); }

void StandaloneWindow::closeButtonPressed()
{
    savePluginState();
    juce::JUCEApplicationBase::quit();
}

void StandaloneWindow::resized()
{
    DocumentWindow::resized();
    optionsButton.setBounds (8, 6, 60, getTitleBarHeight() - 8);
}

void StandaloneWindow::changeListenerCallback (juce::ChangeBroadcaster*) { updateNotice(); }

void StandaloneWindow::valueChanged (juce::Value&) { updateNotice(); }

void StandaloneWindow::updateNotice()
{
    const auto deviceOpen = holder->deviceManager.getCurrentAudioDevice() != nullptr;
    // The muted-input message applies only when the processor may feed back; otherwise a muted
    // input goes unmentioned.
    const auto inputMutedNow =
        holder->getProcessorHasPotentialFeedbackLoop() && static_cast<bool> (inputMuted.getValue());

    // The cast gives null while no Content is set, and nothing is shown then.
    if (auto* content = dynamic_cast<Content*> (getContentComponent()))
        content->showMessages (AudioDeviceNotice::messageFor (deviceOpen, inputMutedNow), settingsFileMessage);
}

void StandaloneWindow::showOptionsMenu()
{
    enum Item
    {
        audioSettings = 1,
        saveState,
        loadState,
        resetState
    };

    juce::PopupMenu menu;
    menu.addItem (audioSettings, "Audio/MIDI Settings...");
    menu.addSeparator();
    menu.addItem (saveState, "Save current state...");
    menu.addItem (loadState, "Load a saved state...");
    menu.addSeparator();
    menu.addItem (resetState, "Reset to default state");

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (optionsButton),
                        [safeThis = juce::Component::SafePointer<StandaloneWindow> (this)] (int item)
                        {
                            // The menu answers asynchronously, and the window may have been
                            // deleted by then.
                            if (safeThis == nullptr)
                                return;

                            switch (item)
                            {
                            case audioSettings:
                                safeThis->holder->showAudioSettingsDialog();
                                break;
                            case saveState:
                                safeThis->holder->askUserToSaveState();
                                break;
                            case loadState:
                                safeThis->holder->askUserToLoadState();
                                break;
                            case resetState:
                                safeThis->resetToDefaultState();
                                break;
                            default:
                                break;
                            }
                        });
}

void StandaloneWindow::resetToDefaultState()
{
    // Audio stops and the editor goes before the processor it refers to is deleted.
    holder->stopPlaying();
    clearContentComponent();
    holder->deletePlugin();

    // The stored state is taken out of the settings, when there are any, before the processor is
    // created again.
    if (auto* settings = holder->settings.get())
        settings->removeValue ("filterState");

    holder->createPlugin();
    setContentOwned (new Content (*holder->processor, [this] { holder->showAudioSettingsDialog(); }), true);
    // The new content starts with the band hidden, so the messages are shown again before audio
    // restarts.
    updateNotice();
    holder->startPlaying();
}
