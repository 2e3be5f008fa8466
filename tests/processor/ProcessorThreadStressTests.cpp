// Hosts process audio on one thread while their message thread automates parameters, saves and
// restores the state and opens and closes the editor, all at once. Run under the thread sanitizer
// (label "threaded"), this shows any data race between the two sides; in every build it shows that
// the audio stays finite and the settings legal throughout.

#include <gtest/gtest.h>

#include "editor/TarnovellAudioProcessorEditor.h"
#include "support/ProcessorHarness.h"

#include <atomic>
#include <limits>
#include <random>
#include <thread>

namespace juce
{
// The framework's own step of its message loop; modal loops are off in plug-in code, so tests
// drive the loop with this.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
juce::MemoryBlock save (TarnovellAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (TarnovellAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

juce::MemoryBlock handWrittenState (float bottom, float warm)
{
    juce::XmlElement xml ("MYPLUGINSETTINGS");
    xml.setAttribute ("tnEnableBottom", 1);
    xml.setAttribute ("tnEnableWarm", 1);
    xml.setAttribute ("tnBottom", static_cast<double> (bottom));
    xml.setAttribute ("tnWarm", static_cast<double> (warm));
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Runs the messages due (the editor's timer among them) for a moment.
void dispatchMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}
} // namespace

TEST (ProcessorThreads, AudioCarriesOnWhileTheMessageThreadChangesEverything)
{
    for (const auto channels : {2, 1})
    {
        constexpr int maximumBlock = 512;
        ProcessorHarness harness (channels, 48000.0, maximumBlock);
        auto& processor = harness.processor;
        const auto signal = testSignal (channels, maximumBlock);

        std::atomic<bool> stop{false};
        std::atomic<bool> allFinite{true};
        std::atomic<long> blocks{0};

        std::thread audio (
            [&]
            {
                juce::AudioBuffer<double> doubles (channels, maximumBlock);
                juce::AudioBuffer<float> floats (channels, maximumBlock);
                juce::MidiBuffer midi;
                std::mt19937 random (7);

                while (!stop.load())
                {
                    const auto size = std::uniform_int_distribution<int> (0, maximumBlock) (random);
                    const auto useDoubles = random() % 2 == 0;
                    juce::AudioBuffer<double> doubleBlock (doubles.getArrayOfWritePointers(), channels, size);
                    juce::AudioBuffer<float> floatBlock (floats.getArrayOfWritePointers(), channels, size);

                    for (int c = 0; c < channels; ++c)
                        for (int i = 0; i < size; ++i)
                        {
                            doubles.setSample (c, i, signal[static_cast<size_t> (c)][static_cast<size_t> (i)]);
                            floats.setSample (c, i, static_cast<float> (doubles.getSample (c, i)));
                        }

                    if (useDoubles)
                        processor.processBlock (doubleBlock, midi);
                    else
                        processor.processBlock (floatBlock, midi);

                    for (int c = 0; c < channels; ++c)
                        for (int i = 0; i < size; ++i)
                            if (!std::isfinite (useDoubles ? doubleBlock.getSample (c, i)
                                                           : static_cast<double> (floatBlock.getSample (c, i))))
                                allFinite = false;

                    blocks.fetch_add (1);
                }
            });

        // This thread is the test's message thread: the framework's message manager lives on it.
        std::mt19937 random (11);
        std::uniform_real_distribution<float> anywhere (0.0f, 1.0f);
        std::unique_ptr<juce::AudioProcessorEditor> editor;

        for (int round = 0; round < 200; ++round)
        {
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (anywhere (random));

            processor.warmParam->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

            restore (processor, save (processor));
            restore (processor, handWrittenState (anywhere (random), anywhere (random)));

            if (round % 20 == 0)
            {
                if (editor == nullptr)
                {
                    editor.reset (processor.createEditorIfNeeded());
                    editor->createComponentSnapshot (editor->getLocalBounds());
                }
                else
                {
                    editor.reset();
                }
            }

            dispatchMessagesFor (2);
        }

        editor.reset();

        // Enough blocks that the two sides really overlapped.
        while (blocks.load() < 200)
            std::this_thread::yield();

        stop = true;
        audio.join();

        EXPECT_TRUE (allFinite.load()) << channels << " channel(s)";

        for (auto* amount : {processor.bottomParam, processor.warmParam})
            EXPECT_TRUE (amount->get() >= 0.0f && amount->get() <= 1.0f) << amount->get();
    }
}
