#include "editor/TarnovellAudioProcessorEditor.h"

#include "processor/TarnovellAudioProcessor.h"

TarnovellAudioProcessorEditor::TarnovellAudioProcessorEditor (TarnovellAudioProcessor& ownerProcessor)
    : juce::AudioProcessorEditor (ownerProcessor)
{
    setSize (438, 600);
    setResizable (false, false);
}

TarnovellAudioProcessorEditor::~TarnovellAudioProcessorEditor() = default;

void TarnovellAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::grey);
}
