#pragma once

#include "AudioDeviceNotice.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <memory>

// The Standalone application's window: the plug-in's editor under a notice band that says when no
// audio device is open (or the input is muted) or what became of an unreadable settings file, and
// the framework's Options menu in the title bar.
// The framework's plug-in holder runs the processor and the audio devices.
class StandaloneWindow : public juce::DocumentWindow, private juce::ChangeListener, private juce::Value::Listener
{
public:
    StandaloneWindow (juce::PropertySet* settings, const juce::String& settingsFileNotice);
    ~StandaloneWindow() override;

    void closeButtonPressed() override;
    void resized() override;

    void savePluginState();

private:
    class Content;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueChanged (juce::Value&) override;

    void updateNotice();
    void showOptionsMenu();
    void resetToDefaultState();

    juce::TextButton optionsButton{"Options"};
    std::unique_ptr<juce::StandalonePluginHolder> holder;
    juce::Value inputMuted;
    juce::String settingsFileMessage;
};
