#pragma once

#include <juce_core/juce_core.h>

class TarnovellAudioProcessor;

// Renders the processor's editor headless into a 438 x 600 PNG at `file`. Returns false with a
// message in `error` when the image cannot be written.
bool writeEditorSnapshot (TarnovellAudioProcessor& processor, const juce::File& file, juce::String& error);
