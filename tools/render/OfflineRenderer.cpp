/*
 * Sets up one processor the way a host would, then feeds it blocks in place. The constructor fixes
 * a matching input and output layout, the precision, the rate and the block size, and only then
 * calls prepareToPlay. process either hands the float buffer straight to processBlock or runs it
 * through a double buffer sized at construction.
 */
#include "OfflineRenderer.h"

OfflineRenderer::OfflineRenderer (TarnovellAudioProcessor& processorToRun, int numChannels, double sampleRate,
                                  int blockSize, bool useSinglePrecision)
    : processor (processorToRun), singlePrecision (useSinglePrecision), doubleBlock (numChannels, blockSize)
{
    // A count of 1 gives mono; any other count gives stereo.
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);

    processor.setProcessingPrecision (singlePrecision ? juce::AudioProcessor::singlePrecision
                                                      : juce::AudioProcessor::doublePrecision);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void OfflineRenderer::process (juce::AudioBuffer<float>& block)
{
    if (singlePrecision)
    {
        processor.processBlock (block, midi);
        return;
    }

    // The float samples are converted into the double buffer, processed there, and copied back so
    // the caller's buffer holds the result.
    doubleBlock.makeCopyOf (block, true);
    processor.processBlock (doubleBlock, midi);
    block.makeCopyOf (doubleBlock, true);
}
