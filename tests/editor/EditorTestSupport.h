#pragma once

#include "editor/TarnovellAudioProcessorEditor.h"
#include "processor/TarnovellAudioProcessor.h"

#include <functional>
#include <vector>

// Window-free helpers for driving and looking at the editor.
namespace EditorTestSupport
{
// The editor painted into an image, as the framework paints it into a window.
juce::Image render (juce::Component&);

// Runs the message loop (timers, async clicks) until `done` holds or `timeoutMs` passes.
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs);
void pumpMessagesFor (int milliseconds);

// What a host does when it automates a parameter: set it, without telling the host again.
inline void automate (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.setValue (normalisedValue);
}

juce::Component& childNamed (juce::Component& parent, const juce::String& name);
juce::Slider& faderNamed (juce::Component& editor, const juce::String& name);
juce::Button& switchNamed (juce::Component& editor, const juce::String& name);

// True when every fully opaque pixel of `sprite`, placed at `origin` of `image` and clipped to
// `clip`, is found unchanged in `image`.
bool containsOpaquePixelsOf (const juce::Image& image, const juce::Image& sprite, juce::Point<int> origin,
                             juce::Rectangle<int> clip);

// True when `a` and `b` agree on every pixel of `area`, each colour channel within `tolerance`.
bool sameInArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 0);

// What a host sees of the parameters: gestures and notified values, in order.
struct ParameterEvent
{
    enum class Kind
    {
        gestureBegin,
        value,
        gestureEnd
    };

    Kind kind;
    int parameterIndex;
    float value;
};

struct RecordingHost : public juce::AudioProcessorListener
{
    explicit RecordingHost (juce::AudioProcessor&);
    ~RecordingHost() override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    int count (ParameterEvent::Kind) const;
    std::vector<float> values() const;

    juce::AudioProcessor& processor;
    std::vector<ParameterEvent> events;
};

// Feeds a component the mouse events a real pointer would produce.
class Mouse
{
public:
    explicit Mouse (juce::Component& target) : component (target) {}

    void press (juce::Point<float> position, juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                int numberOfClicks = 1);
    void dragTo (juce::Point<float> position);
    void release();
    void doubleClick (juce::Point<float> position);

private:
    juce::MouseEvent event (juce::Point<float> position, bool wasDragged) const;

    juce::Component& component;
    juce::Point<float> pressPosition, lastPosition;
    juce::ModifierKeys pressModifiers;
    int clicks = 1;
};

// Makes one embedded picture undecodable for the life of the object, as damaged data would be.
class ScopedUndecodableImage
{
public:
    ScopedUndecodableImage (const char*& embeddedData, int size);
    ~ScopedUndecodableImage();

private:
    const char*& data;
    const char* const original;
    juce::HeapBlock<char> garbage;
};
} // namespace EditorTestSupport

namespace EditorTestSupport
{
// The window as it must look around the readouts: the panel with the two given texts in the
// readout boxes, in the readout font and colour.
juce::Image expectedReadouts (const juce::String& bottomText, const juce::String& warmText);
const juce::Rectangle<int> readoutArea{60, 478, 320, 34};
} // namespace EditorTestSupport
