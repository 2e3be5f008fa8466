#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The band above the editor that tells the user why nothing is heard: no audio device is open, or
// the input is muted so that speakers and microphone cannot howl. A button opens the audio settings.
// Above that line it can say what became of an unreadable settings file.
class AudioDeviceNotice : public juce::Component
{
public:
    // The audio device line; the settings file's message takes a row per line of text above it.
    static constexpr int height = 30;
    static constexpr int settingsFileLineHeight = 18;

    static const char* const noDeviceText;
    static const char* const inputMutedText;

    explicit AudioDeviceNotice (std::function<void()> openSettings);

    // The message for this state, or an empty text when there is nothing to say.
    static juce::String messageFor (bool deviceOpen, bool inputMuted);

    void showMessage (const juce::String& message);
    void showSettingsFileMessage (const juce::String& message);
    bool hasMessage() const { return message.getText().isNotEmpty() || settingsFileMessage.getText().isNotEmpty(); }
    int getPreferredHeight() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int settingsFileRowHeight() const;

    juce::Label message;
    juce::Label settingsFileMessage;
    juce::TextButton settingsButton{"Settings..."};
};
