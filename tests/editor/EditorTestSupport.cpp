/*
 * Helpers that let the editor tests drive and inspect the editor without a window. render paints a
 * component into an opaque RGB image, and the pixel checks compare such images with embedded
 * pictures or with each other. pumpMessagesUntil steps the framework's message queue by hand, so
 * timers and asynchronous work run on the test's own thread. RecordingHost logs a processor's
 * gestures and notified values in arrival order, between its construction and destruction. Mouse
 * remembers the press position, modifiers and click count, so press must come before dragTo and
 * release. ScopedUndecodableImage points one embedded picture at a zero-filled block for its
 * lifetime.
 */
#include "EditorTestSupport.h"

#include <algorithm>

namespace juce
{
// The framework's own step of its message loop; modal loops are off in plug-in code, so tests
// drive the loop with this.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace EditorTestSupport
{
// The snapshot is clipped to the component's own bounds at scale 1, so one image pixel is one
// component pixel; converting to RGB drops alpha, so every pixel compares as opaque, like the RGB
// reference from expectedReadouts.
juce::Image render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f)
        .convertedToFormat (juce::Image::RGB);
}

// done is checked before the deadline, so a condition that already holds returns true even with a
// timeout of 0. When the queue is empty, dispatch returns false and the loop sleeps 1 ms rather
// than spinning.
bool pumpMessagesUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

void pumpMessagesFor (int milliseconds)
{
    // The condition never holds, so this always runs the full time and the false result is
    // dropped.
    pumpMessagesUntil ([] { return false; }, milliseconds);
}

// Only direct children are searched and the first match wins; a missing name throws, so the test
// fails with that name in the message.
juce::Component& childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return *child;

    throw std::runtime_error ("no child named " + name.toStdString());
}

juce::Slider& faderNamed (juce::Component& editor, const juce::String& name)
{
    // A cast to a reference throws std::bad_cast when the named child is not a Slider, so a wrong
    // name fails loudly instead of giving a null.
    return dynamic_cast<juce::Slider&> (childNamed (editor, name));
}

juce::Button& switchNamed (juce::Component& editor, const juce::String& name)
{
    return dynamic_cast<juce::Button&> (childNamed (editor, name));
}

bool containsOpaquePixelsOf (const juce::Image& image, const juce::Image& sprite, juce::Point<int> origin,
                             juce::Rectangle<int> clip)
{
    const juce::Image::BitmapData spritePixels (sprite, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData imagePixels (image, juce::Image::BitmapData::readOnly);
    int compared = 0;

    for (int y = 0; y < sprite.getHeight(); ++y)
    {
        for (int x = 0; x < sprite.getWidth(); ++x)
        {
            const auto at = origin + juce::Point<int> (x, y);
            const auto spriteColour = spritePixels.getPixelColour (x, y);

            // Only fully opaque sprite pixels that land inside clip are compared, so antialiased
            // edges and parts outside the box never decide the result.
            if (spriteColour.getAlpha() != 255 || !clip.contains (at))
                continue;

            if (imagePixels.getPixelColour (at.x, at.y).getARGB() != spriteColour.getARGB())
                return false;

            ++compared;
        }
    }

    // Requiring at least one compared pixel means a sprite placed wholly outside clip counts as
    // absent, not as trivially present; capTopEdgesFound depends on this for tops far above the
    // box.
    return compared > 0;
}

// area must lie inside both images. Each channel may differ by up to tolerance: with 2, values 200
// and 202 match but 200 and 203 do not. The first pixel outside the tolerance ends the scan.
bool sameInArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
{
    const juce::Image::BitmapData aPixels (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData bPixels (b, juce::Image::BitmapData::readOnly);

    auto near = [tolerance] (juce::uint8 x, juce::uint8 y) { return std::abs (int (x) - int (y)) <= tolerance; };

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto ca = aPixels.getPixelColour (x, y), cb = bPixels.getPixelColour (x, y);

            if (!near (ca.getAlpha(), cb.getAlpha()) || !near (ca.getRed(), cb.getRed()) ||
                !near (ca.getGreen(), cb.getGreen()) || !near (ca.getBlue(), cb.getBlue()))
                return false;
        }
    }

    return true;
}

// Registers in the constructor and unregisters in the destructor, so the processor must outlive
// this object.
RecordingHost::RecordingHost (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
{
    processor.addListener (this);
}

RecordingHost::~RecordingHost() { processor.removeListener (this); }

void RecordingHost::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    events.push_back ({ParameterEvent::Kind::value, parameterIndex, newValue});
}

void RecordingHost::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    // Gesture events carry 0 as their value; values() skips them, so only notified values are
    // returned.
    events.push_back ({ParameterEvent::Kind::gestureBegin, parameterIndex, 0.0f});
}

void RecordingHost::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    events.push_back ({ParameterEvent::Kind::gestureEnd, parameterIndex, 0.0f});
}

int RecordingHost::count (ParameterEvent::Kind kind) const
{
    return static_cast<int> (
        std::count_if (events.begin(), events.end(), [kind] (const auto& event) { return event.kind == kind; }));
}

std::vector<float> RecordingHost::values() const
{
    std::vector<float> result;

    for (const auto& event : events)
        if (event.kind == ParameterEvent::Kind::value)
            result.push_back (event.value);

    return result;
}

// The press time and event time are the same instant, and the target is both event component and
// originator; mouseDownPosition is the stored press position, so drags report their distance from
// the press.
juce::MouseEvent Mouse::event (juce::Point<float> position, bool wasDragged) const
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, pressModifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, pressPosition, now,
                             clicks, wasDragged);
}

void Mouse::press (juce::Point<float> position, juce::ModifierKeys modifiers, int numberOfClicks)
{
    // Both positions start at the press, so a release with no dragTo reports wasDragged false.
    pressPosition = lastPosition = position;
    pressModifiers = modifiers;
    clicks = numberOfClicks;
    component.mouseDown (event (position, false));
}

void Mouse::dragTo (juce::Point<float> position)
{
    lastPosition = position;
    component.mouseDrag (event (position, true));
}

void Mouse::release()
{
    pressModifiers = pressModifiers.withoutMouseButtons();
    // Released modifiers carry no buttons. wasDragged is true only when the last position differs
    // from the press: a press at (10, 10), a dragTo (10, 40), then release reports a drag.
    component.mouseUp (event (lastPosition, lastPosition != pressPosition));
}

// The order the framework delivers a double-click in: the second release comes before the
// double-click itself (seen with a real double-click under X).
void Mouse::doubleClick (juce::Point<float> position)
{
    press (position);
    release();
    // The second press carries a click count of 2, as the second press of a real double-click
    // does.
    press (position, juce::ModifierKeys::leftButtonModifier, 2);
    release();
    component.mouseDoubleClick (event (position, false));
}

// data refers to the embedded pointer itself, so assigning to it redirects every later reader.
// original keeps the old address, and garbage is a zero-filled block of the same size.
ScopedUndecodableImage::ScopedUndecodableImage (const char*& embeddedData, int size)
    : data (embeddedData), original (embeddedData), garbage (static_cast<size_t> (size), true)
{
    // A new address is a new key for the image cache, so the damaged bytes really get decoded.
    data = garbage.get();
}

// Restoring the old address lets later decodes use the intact bytes again.
ScopedUndecodableImage::~ScopedUndecodableImage() { data = original; }
} // namespace EditorTestSupport

#include "editor/EmbeddedImages.h"

namespace EditorTestSupport
{
juce::Image expectedReadouts (const juce::String& bottomText, const juce::String& warmText)
{
    // Same 438 by 600 size as the window and cleared first, so it can be compared with render's
    // output pixel by pixel.
    juce::Image picture (juce::Image::RGB, 438, 600, true);
    juce::Graphics g (picture);
    g.drawImageAt (EmbeddedImages::backgroundImage(), 0, 0);
    g.setColour (juce::Colour (0xFFF5F5F5));

    // Laid out glyph by glyph from the font's own measures, not with a text-in-a-box call that
    // might drop glyphs: the whole text, right-aligned in the readout box and vertically centred on
    // it, squeezed horizontally only as far as it must be to fit the box's 50 pixels.
    for (auto [text, box] : {std::pair{bottomText, juce::Rectangle<float> (105.0f, 490.0f, 50.0f, 10.0f)},
                             std::pair{warmText, juce::Rectangle<float> (286.0f, 490.0f, 50.0f, 10.0f)}})
    {
        auto font = juce::Font().withHeight (20.0f);
        const auto naturalWidth = font.getStringWidthFloat (text);

        // Text is only ever narrowed, never widened: a natural width of 60 in the 50-pixel box
        // gives a horizontal scale of 50 / 60, about 0.83.
        if (naturalWidth > box.getWidth())
            font.setHorizontalScale (box.getWidth() / naturalWidth);

        // Measured again after scaling, so the text's right edge sits on the box's right edge, 155
        // for the bottom box.
        const auto left = box.getRight() - font.getStringWidthFloat (text);
        // The box centre is 495. Going up half the 20-pixel height to 485, then down by the
        // ascent, puts the baseline where the text's full height is centred on the box.
        const auto baseline = box.getCentreY() - font.getHeight() * 0.5f + font.getAscent();
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, left, baseline);
        glyphs.draw (g);
    }

    return picture;
}
} // namespace EditorTestSupport
