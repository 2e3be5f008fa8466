#include "EditorSnapshot.h"

#include "editor/TarnovellAudioProcessorEditor.h"
#include "processor/TarnovellAudioProcessor.h"

bool writeEditorSnapshot (TarnovellAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    juce::Image snapshot;

    {
        // Painted off screen: no window, no display needed. The controls are brought to the
        // parameters' values first, as the editor's first timer tick would.
        TarnovellAudioProcessorEditor editor (processor);
        editor.refreshControlsFromParameters();
        snapshot =
            editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::RGB);
    }

    file.deleteFile();
    juce::FileOutputStream out (file);

    if (out.failedToOpen())
    {
        error = "cannot write " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage();
        return false;
    }

    juce::PNGImageFormat png;

    if (!png.writeImageToStream (snapshot, out))
    {
        error = "cannot encode the snapshot as PNG into " + file.getFullPathName();
        return false;
    }

    return true;
}
