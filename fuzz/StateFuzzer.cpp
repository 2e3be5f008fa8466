// Arbitrary bytes handed to setStateInformation, as a damaged or crafted project would hand them.
//
// Beyond the sanitizers' own checks (and libFuzzer's -timeout for a restore that never returns):
// - every parameter is inside its range and on its grid afterwards;
// - the state then saved restores to itself: restoring it into a second processor and saving again
//   gives the same bytes, and the same four values.

#include "processor/TarnovellAudioProcessor.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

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

// Starts every input from the same values, so that a finding replays alone. Not the defaults:
// a restore that changes nothing must still leave legal, non-default values.
void setStartingValues (TarnovellAudioProcessor& processor)
{
    processor.enableBottomParam->setValueNotifyingHost (0.0f);
    processor.enableWarmParam->setValueNotifyingHost (1.0f);
    processor.bottomParam->setValueNotifyingHost (0.7f);
    processor.warmParam->setValueNotifyingHost (0.3f);
}

void fail (const char* what)
{
    std::fprintf (stderr, "state fuzzer: %s\n", what);
    std::abort();
}

void checkLegal (TarnovellAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto normalised = parameter->getValue();

        if (!(normalised >= 0.0f && normalised <= 1.0f))
            fail ("a normalised parameter value outside 0..1");
    }

    for (juce::AudioProcessorParameter* toggle : {processor.enableBottomParam, processor.enableWarmParam})
    {
        const auto value = toggle->getValue();

        if (value != 0.0f && value != 1.0f)
            fail ("a switch neither off nor on");
    }

    for (auto* amount : {processor.bottomParam, processor.warmParam})
    {
        const auto value = amount->get();

        if (!(value >= 0.0f && value <= 1.0f))
            fail ("an amount outside 0..1");

        // The grid is 0.001, computed in single precision.
        if (std::abs (value * 1000.0f - std::round (value * 1000.0f)) > 1e-3f)
            fail ("an amount off the 0.001 grid");
    }
}

bool sameValues (TarnovellAudioProcessor& a, TarnovellAudioProcessor& b)
{
    for (int i = 0; i < a.getParameters().size(); ++i)
        if (a.getParameters()[i]->getValue() != b.getParameters()[i]->getValue())
            return false;

    return true;
}

// The saved state depends on the four values alone, so each set of values needs its round trip
// checked only once; most inputs are refused and leave the starting values.
bool alreadyChecked (TarnovellAudioProcessor& processor)
{
    static std::set<std::array<float, 4>> checked;
    std::array<float, 4> values{};

    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = processor.getParameters()[static_cast<int> (i)]->getValue();

    return !checked.insert (values).second;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static TarnovellAudioProcessor processor;
    static TarnovellAudioProcessor second;

    setStartingValues (processor);

    // A host passes the size as an int; blocks beyond that cannot reach the plug-in.
    const auto length = static_cast<int> (std::min<std::size_t> (size, std::numeric_limits<int>::max()));
    processor.setStateInformation (size == 0 ? nullptr : data, length);
    checkLegal (processor);

    if (alreadyChecked (processor))
        return 0;

    const auto first = save (processor);
    setStartingValues (second);
    restore (second, first);
    checkLegal (second);

    if (!sameValues (processor, second))
        fail ("a saved state restored to different values");

    if (save (second) != first)
        fail ("a saved state, restored and saved again, changed");

    return 0;
}
