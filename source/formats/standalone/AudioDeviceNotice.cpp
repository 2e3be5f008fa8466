/*
 * Lays out and paints the notice band: a settings-file row on top, sized by its number of text
 * lines, and below it the device message with the settings button at its right. The owner sets the
 * texts with showMessage and showSettingsFileMessage, then reads getPreferredHeight to size the
 * band, so resized rebuilds both rows from the texts as they stand.
 */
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
    // Opaque is true because paint fills every pixel of the bounds: the bottom line and all the
    // area above it.
    setOpaque (true);

    for (auto* label : {&message, &settingsFileMessage})
    {
        label->setColour (juce::Label::textColourId, juce::Colours::black);
        label->setFont (juce::Font (15.0f));
        addAndMakeVisible (*label);
    }
    settingsFileMessage.setJustificationType (juce::Justification::topLeft);
    settingsFileMessage.setBorderSize ({});

    settingsButton.onClick = std::move (openSettings);
    addAndMakeVisible (settingsButton);
}

juce::String AudioDeviceNotice::messageFor (bool deviceOpen, bool inputMuted)
{
    if (!deviceOpen)
        return noDeviceText;

    return inputMuted ? inputMutedText : juce::String();
}

void AudioDeviceNotice::showMessage (const juce::String& text)
{
    message.setText (text, juce::dontSendNotification);
    // The settings button shows only while there is a device message; an empty text hides it.
    settingsButton.setVisible (text.isNotEmpty());
}

void AudioDeviceNotice::showSettingsFileMessage (const juce::String& text)
{
    settingsFileMessage.setText (text, juce::dontSendNotification);
}

int AudioDeviceNotice::settingsFileRowHeight() const
{
    const auto text = settingsFileMessage.getText();
    if (text.isEmpty())
        return 0;

    // Example: a two-line text gives 2 * 18 + 2 * 5 = 46 pixels, and resized takes the 5-pixel
    // margin off each side again.
    return juce::StringArray::fromLines (text).size() * settingsFileLineHeight + 2 * margin;
}

int AudioDeviceNotice::getPreferredHeight() const
{
    // With both texts empty the preferred height is 0.
    return settingsFileRowHeight() + (message.getText().isNotEmpty() ? height : 0);
}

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
    auto area = getLocalBounds();
    settingsFileMessage.setBounds (area.removeFromTop (settingsFileRowHeight()).reduced (margin));

    area = area.reduced (margin);
    settingsButton.setBounds (area.removeFromRight (settingsButtonWidth));
    message.setBounds (area);
}
