#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TarnovellAudioProcessor;

// The plug-in window. Placeholder of the final fixed size until the controls and artwork land.
class TarnovellAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TarnovellAudioProcessorEditor (TarnovellAudioProcessor&);
    ~TarnovellAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnovellAudioProcessorEditor)
};
