#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/EnhancerEngine.h"

#include <memory>

// The object a host creates for every plug-in instance: buses, the four parameters, the saved
// state and block processing around one EnhancerEngine.
class TarnovellAudioProcessor : public juce::AudioProcessor
{
public:
    TarnovellAudioProcessor();
    ~TarnovellAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    bool supportsDoublePrecisionProcessing() const override;

    // Owned by the base class; valid for the processor's whole life.
    juce::AudioParameterBool* enableBottomParam = nullptr;
    juce::AudioParameterBool* enableWarmParam = nullptr;
    juce::AudioParameterFloat* bottomParam = nullptr;
    juce::AudioParameterFloat* warmParam = nullptr;

    std::unique_ptr<EnhancerEngine> engine;

private:
    // Keeps the single-precision path free of allocation: sized in prepareToPlay.
    juce::AudioBuffer<double> doubleWorkBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnovellAudioProcessor)
};
