#include "EditorSnapshot.h"

#include "AudioFiles.h"
#include "editor/TarnovellAudioProcessorEditor.h"
#include "info/ProductInfoEnvironment.h"
#include "processor/TarnovellAudioProcessor.h"

namespace
{
// A picture needs no answer from the update service, so the editor's check fails at once without
// leaving the machine.
struct OfflineEnvironment : public ProductInfoEnvironment
{
    juce::URL updateEndpoint() const override { return {}; }
};
} // namespace

bool writeEditorSnapshot (TarnovellAudioProcessor& processor, const juce::File& file, juce::String& error)
{
    juce::Image snapshot;
    const OfflineEnvironment offline;
    const ScopedProductInfoEnvironment useOffline (offline);

    {
        // Painted off screen, so no display is needed. An editor of its own, not the processor's
        // active one, which a host may be showing. The controls take the parameters' values first,
        // as the editor's first timer tick would.
        TarnovellAudioProcessorEditor editor (processor);
        editor.refreshControlsFromParameters();
        snapshot =
            editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::RGB);
    }

    return writePngAtomically (snapshot, file, error);
}
