#pragma once

// The state block a fresh processor writes after its four parameters were given these normalised
// values: what a plug-in format must hand its host unchanged.

#include "processor/TarnovellAudioProcessor.h"

#include <string>
#include <vector>

inline std::string processorStateBlock (const std::vector<float>& values)
{
    TarnovellAudioProcessor processor;
    for (int i = 0; i < 4; ++i)
        processor.getParameters()[i]->setValueNotifyingHost (values[static_cast<size_t> (i)]);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
