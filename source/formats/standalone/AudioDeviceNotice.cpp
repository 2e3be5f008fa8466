#include "AudioDeviceNotice.h"

const char* const AudioDeviceNotice::noDeviceText = "No audio device: no sound is processed";
const char* const AudioDeviceNotice::inputMutedText = "Audio input is muted to avoid feedback loop";

namespace
{
constexpr int settingsButtonWidth = 80;
constexpr int margin = 5;
} // namespace

AudioDeviceNotice::AudioDeviceNotice (std::function<void()> openSettings)
{
    setOpaque (true);

    message.setColour (juce::Label::textColourId, juce::Colours::black);
    message.setFont (juce::Font (15.0f));
    addAndMakeVisible (message);

    settingsButton.onClick = std::move (openSettings);
    addAndMakeVisible (settingsButton);
}

juce::String AudioDeviceNotice::messageFor (bool deviceOpen, bool inputMuted)
{
    if (!deviceOpen)
        return noDeviceText;

    return inputMuted ? inputMutedText : juce::String();
}

void AudioDeviceNotice::showMessage (const juce::String& text) { message.setText (text, juce::dontSendNotification); }

void AudioDeviceNotice::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();

    g.setColour (juce::Colours::darkgoldenrod);
    g.fillRect (area.removeFromBottom (1));

    g.setColour (juce::Colours::lightgoldenrodyellow);
    g.fillRect (area);
}

void AudioDeviceNotice::resized()
{
    auto area = getLocalBounds().reduced (margin);
    settingsButton.setBounds (area.removeFromRight (settingsButtonWidth));
    message.setBounds (area);
}
