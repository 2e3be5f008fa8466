// Writes the editor, painted without a window, for the real-window test to compare against:
//   editor_reference_snapshot OUT.png BOTTOM WARM ENABLE_BOTTOM ENABLE_WARM

#include "EditorSnapshot.h"

#include "processor/TarnovellAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 6)
    {
        std::cerr << "usage: editor_reference_snapshot OUT.png BOTTOM WARM ENABLE_BOTTOM ENABLE_WARM\n";
        return 2;
    }

    // The JUCE GUI initialiser is created before the processor and stays alive until main returns,
    // so the editor can be built and painted without a window.
    const juce::ScopedJuceInitialiser_GUI framework;
    TarnovellAudioProcessor processor;
    juce::AudioProcessorParameter* parameters[]{processor.bottomParam, processor.warmParam, processor.enableBottomParam,
                                                processor.enableWarmParam};

    // The array follows the order of the command-line arguments after OUT.png, so argv[i + 2]
    // feeds parameter i; getFloatValue reads text that is not a number as 0.
    for (int i = 0; i < 4; ++i)
        parameters[i]->setValueNotifyingHost (juce::String (argv[i + 2]).getFloatValue());

    juce::String error;

    if (!writeEditorSnapshot (processor, juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), error))
    {
        std::cerr << error << "\n";
        return 1;
    }

    return 0;
}
