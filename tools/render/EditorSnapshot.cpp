#include "EditorSnapshot.h"

#include "AudioFiles.h"
#include "processor/TarnovellAudioProcessor.h"

bool writeEditorSnapshot (TarnovellAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor == nullptr)
    {
        error = "the editor could not be created";
        return false;
    }

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    editor.reset();
    return writePngAtomically (image, file, error);
}
