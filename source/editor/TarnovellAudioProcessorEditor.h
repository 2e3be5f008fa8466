#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/CustomLookAndFeel.h"
#include "editor/MessageThreadWake.h"
#include "info/VersionCheck.h"

#include <atomic>
#include <memory>

class TarnovellAudioProcessor;

// The plug-in window: one piece of artwork with two faders, two enable switches, a click area over
// the nameplate and the update badge. A 50 ms timer keeps the controls in step with the parameters,
// whoever changed them, repainting only what changed. Where the message thread can be woken from any
// thread (Linux), the timer stops after a tick that found nothing changed, and the next change of a
// parameter, told from whatever thread made it, wakes the editor and starts it again.
class TarnovellAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::Slider::Listener,
                                      public juce::Timer,
                                      public juce::Button::Listener,
                                      public juce::AudioProcessorParameter::Listener
{
public:
    explicit TarnovellAudioProcessorEditor (TarnovellAudioProcessor&);
    ~TarnovellAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void timerCallback() override;

    void buttonClicked (juce::Button*) override;

    // Any thread, the audio thread included: no lock, no allocation.
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    // Copies the parameters into the four controls without any notification, so nothing is
    // written back to the host, and tells whether any control changed. The timer runs it every
    // tick; a snapshot runs it once.
    bool refreshControlsFromParameters();

    // True while the timer is stopped, waiting for a parameter to change.
    bool isAsleep() const noexcept { return asleep.load(); }

private:
    juce::AudioParameterFloat* findParameterForSlider (const juce::Slider&) const;
    juce::AudioParameterBool* findParameterForButton (const juce::Button&) const;

    void addFader (std::unique_ptr<juce::Slider>& fader, const juce::String& parameterName,
                   juce::LookAndFeel& controlLookAndFeel);
    void addSwitch (std::unique_ptr<juce::ToggleButton>& toggle, const juce::String& parameterName,
                    juce::LookAndFeel& controlLookAndFeel);
    void writeSwitchToParameter (juce::Button&);
    void paintReadout (juce::Graphics&, const juce::Slider&, juce::Rectangle<float> box) const;
    bool repaintReadoutIfChanged (const juce::Slider&, juce::Rectangle<float> box, int& shownPercent);
    static int readoutPercent (const juce::Slider&);
    juce::Array<juce::AudioProcessorParameter*> followedParameters() const;

    // One look at the parameters and the badge; true when anything on screen changed.
    bool refreshEverything();
    bool mayStopLooking();
    void fallAsleep();
    void wakeUp();

    // A click on the nameplate or the badge: the update prompt while a newer version is known,
    // else the about window, in the display language of the moment.
    void showProductInfo();
    void showAboutWindow (const juce::String& aboutTitle, const juce::String& aboutText);
    void onAboutWindowClosed (int result);
    void showUpdatePrompt (const juce::String& aboutTitle, const juce::String& aboutText,
                           const juce::String& displayLanguage);
    void onUpdatePromptClosed (int result, const juce::String& aboutTitle, const juce::String& aboutText);

    TarnovellAudioProcessor& pluginProcessor;

    // Declared before the controls so that they outlive them; the destructor detaches them first anyway.
    CustomLookAndFeel_BottomSlider bottomSliderLookAndFeel;
    CustomLookAndFeel_WarmSlider warmSliderLookAndFeel;
    CustomLookAndFeel_EnableBottomBtn enableBottomLookAndFeel;
    CustomLookAndFeel_EnableWarmBtn enableWarmLookAndFeel;
    CustomLookAndFeel_NoticationBtn notificationLookAndFeel;

    std::unique_ptr<juce::Slider> bottomSlider;
    std::unique_ptr<juce::Slider> warmSlider;
    std::unique_ptr<juce::ToggleButton> enableBottomButton;
    std::unique_ptr<juce::ToggleButton> enableWarmButton;
    juce::ImageButton logoButton;
    juce::ImageButton notificationButton;

    // Shared with this editor's version-check worker, which may still be waiting for the server
    // when the editor is gone; only the worker writes the flag.
    const std::shared_ptr<VersionCheckResult> versionCheckResult = std::make_shared<VersionCheckResult>();
    std::atomic<bool>& newVersionAvailable = versionCheckResult->newVersionAvailable;

    // The numbers the readouts were last asked to show; -1 before the first tick.
    int shownBottomPercent = -1;
    int shownWarmPercent = -1;

    std::unique_ptr<juce::AlertWindow> updatePrompt;
    std::unique_ptr<juce::AlertWindow> aboutWindow;

    // Set by the message thread when it stops the timer; the first change after that takes it back
    // and wakes the message thread, so one wake-up is sent per sleep however many changes follow.
    std::atomic<bool> asleep{false};
    MessageThreadWake parameterChangeWake{[this] { wakeUp(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnovellAudioProcessorEditor)
};
