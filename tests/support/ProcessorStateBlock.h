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

// Two blocks of values apart from the defaults and from each other, for tests that restore one over
// the other. Made on first use: the processor needs the framework, which a test program's main sets
// up before any test runs.
inline const std::string& ownStateBlock()
{
    static const auto block = processorStateBlock (std::vector<float>{0.0f, 1.0f, 0.25f, 0.75f});
    return block;
}

inline const std::string& otherStateBlock()
{
    static const auto block = processorStateBlock (std::vector<float>{1.0f, 1.0f, 0.5f, 0.5f});
    return block;
}
