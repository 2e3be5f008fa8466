#pragma once

#include <juce_graphics/juce_graphics.h>

// The seven pictures compiled into the binary. Each call goes through the process-wide image cache,
// keyed by the data's address, so every picture is decoded once however many editors paint it.
// An undecodable picture comes back as a null image, which draws nothing.
namespace EmbeddedImages
{
juce::Image backgroundImage();
juce::Image bottomSwitchOnImage();
juce::Image bottomSwitchOffImage();
juce::Image warmSwitchOnImage();
juce::Image warmSwitchOffImage();
juce::Image bottomCapImage();
juce::Image warmCapImage();
} // namespace EmbeddedImages
