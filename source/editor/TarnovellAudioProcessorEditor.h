#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/CustomLookAndFeel.h"

#include <atomic>
#include <map>
#include <memory>

class TarnovellAudioProcessor;

// The plug-in window: one piece of artwork with two faders, two enable switches, a click area over
// the nameplate and the update badge. A 50 ms timer keeps the controls in step with the parameters,
// whoever changed them.
class TarnovellAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::Slider::Listener,
                                      public juce::Timer,
                                      public juce::Button::Listener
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

    // Copies the parameters into the four controls without any notification, so nothing is
    // written back to the host. The timer runs it every tick; a snapshot runs it once.
    void refreshControlsFromParameters();

private:
    juce::AudioParameterFloat* findParameterForSlider (const juce::Slider&) const;
    juce::AudioParameterBool* findParameterForButton (const juce::Button&) const;

    void addFader (std::unique_ptr<juce::Slider>& fader, const juce::String& parameterName,
                   juce::LookAndFeel& controlLookAndFeel);
    void addSwitch (std::unique_ptr<juce::ToggleButton>& toggle, const juce::String& parameterName,
                    juce::LookAndFeel& controlLookAndFeel);
    void writeSwitchToParameter (juce::Button&);
    void paintReadout (juce::Graphics&, const juce::Slider&, juce::Rectangle<float> box) const;

    // Filled by the product-information window; until then a click on the nameplate or the badge
    // does nothing.
    void showProductInfo();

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
    std::atomic<bool> newVersionAvailable{false};
    std::unique_ptr<juce::AlertWindow> updatePrompt;
    std::unique_ptr<juce::AlertWindow> aboutWindow;

    // Drag notifications still open per fader.
    std::map<const juce::Slider*, int> openGestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnovellAudioProcessorEditor)
};
