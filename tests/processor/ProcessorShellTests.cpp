/*
 * Checks the processor's fixed surface without running audio through it: which bus layouts it
 * accepts, its name and its MIDI, tail and precision flags, its single stereo bus on each side,
 * that program calls change nothing, and that the factory function yields this processor type with
 * an editor of a fixed size.
 */
#include <gtest/gtest.h>

#include "processor/TarnovellAudioProcessor.h"

using juce::AudioChannelSet;

namespace
{
// One row of the layout table: a label printed on failure, the channel sets for the single input
// and output bus, and whether the processor should accept that pair.
struct LayoutCase
{
    const char* name;
    AudioChannelSet input;
    AudioChannelSet output;
    bool accepted;
};

// Builds a layout of exactly one input and one output bus, the same count of buses the processor
// itself reports.
juce::AudioProcessor::BusesLayout makeLayout (const AudioChannelSet& input, const AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST (ProcessorShell, BusLayoutRule)
{
    // Only a matched pair of mono or of stereo is expected to pass; mismatched counts, a disabled
    // side and discrete, 5.1 and LCR sets are all refused.
    const LayoutCase cases[] = {
        {"mono to mono", AudioChannelSet::mono(), AudioChannelSet::mono(), true},
        {"stereo to stereo", AudioChannelSet::stereo(), AudioChannelSet::stereo(), true},
        {"mono to stereo", AudioChannelSet::mono(), AudioChannelSet::stereo(), false},
        {"stereo to mono", AudioChannelSet::stereo(), AudioChannelSet::mono(), false},
        {"disabled input to mono", AudioChannelSet::disabled(), AudioChannelSet::mono(), false},
        {"disabled input to stereo", AudioChannelSet::disabled(), AudioChannelSet::stereo(), false},
        {"stereo to disabled output", AudioChannelSet::stereo(), AudioChannelSet::disabled(), false},
        {"two discrete channels", AudioChannelSet::discreteChannels (2), AudioChannelSet::discreteChannels (2), false},
        {"5.1 surround", AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false},
        {"LCR", AudioChannelSet::createLCR(), AudioChannelSet::createLCR(), false},
    };

    TarnovellAudioProcessor processor;

    // The case name streamed after each check tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (c.input, c.output)), c.accepted) << c.name;

    // A layout with no buses at all must be refused as well.
    juce::AudioProcessor::BusesLayout noBuses;
    EXPECT_FALSE (processor.checkBusesLayoutSupported (noBuses));
}

TEST (ProcessorShell, IdentityAndPrograms)
{
    TarnovellAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Tarnovell");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelLayoutOfBus (true, 0), AudioChannelSet::stereo());
    EXPECT_EQ (processor.getChannelLayoutOfBus (false, 0), AudioChannelSet::stereo());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // Indices below, at and past the one program: for each, the current program stays 0 and no
    // name is kept, so setting or renaming a program has no effect.
    for (const auto index : {-1, 0, 1, 7})
    {
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "renamed");
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_TRUE (processor.getProgramName (index).isEmpty());
    }
}

TEST (ProcessorShell, FactoryMakesAProcessorWhoseEditorHasTheFixedSize)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<TarnovellAudioProcessor*> (processor.get()), nullptr);

    // Two rounds show that once editorBeingDeleted has been called, the next createEditorIfNeeded
    // gives an editor of the same 438 by 600 size again.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 438);
        EXPECT_EQ (editor->getHeight(), 600);
        processor->editorBeingDeleted (editor.get());
    }
}
