#include "EditorSnapshot.h"

#include "AudioFiles.h"
#include "editor/TarnovellAudioProcessorEditor.h"
#include "processor/TarnovellAudioProcessor.h"

bool writeEditorSnapshot (TarnovellAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    juce::Image snapshot;

    {
        // Painted off screen, so no display is needed. An editor of its own, not the processor's
        // active one, which a host may be showing. The controls take the parameters' values first,
        // as the editor's first timer tick would.
        TarnovellAudioProcessorEditor editor (processor);
        editor.refreshControlsFromParameters();
        snapshot = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f)
                       .convertedToFormat (juce::Image::RGB);
    }

    return writePngAtomically (snapshot, file, error);
}
