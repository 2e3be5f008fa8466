// The controls drive the parameters with gestures, as a host records them, and follow the
// parameters without writing anything back.

#include "EditorTestSupport.h"
#include "editor/EditorLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

using namespace EditorTestSupport;
using Kind = ParameterEvent::Kind;

namespace
{
// The parameter index that every event the Bottom fader sends must carry in the recorded host
// events.
constexpr int bottomIndex = 2;
constexpr int enableWarmIndex = 1;

// A point on the fader's track, away from its ends.
const juce::Point<float> onTheTrack{39.0f, 200.0f};

// Each test gets a fresh processor and an editor built on it; tick runs the editor's timer
// callback directly, so a test decides exactly when the editor catches up with the parameters
// instead of waiting for the timer.
struct EditorFixture : public testing::Test
{
    // Declared before the editor so it is constructed first and destroyed last, as the editor is
    // given it on construction.
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor{processor};

    void tick() { editor.timerCallback(); }
};

using FaderDrag = EditorFixture;

// Counts open gestures along the events: a begin adds one, an end takes one away. A depth below 0
// (an end with nothing open) or above 1 (a begin inside a gesture) fails at once, and the walk
// must finish at 0. For example, begin, value, end goes 1, 1, 0 and passes; begin, begin goes 1, 2
// and fails.
bool gesturesAreClosedAndNeverNested (const std::vector<ParameterEvent>& events)
{
    int open = 0;

    for (const auto& event : events)
    {
        open += event.kind == Kind::gestureBegin ? 1 : (event.kind == Kind::gestureEnd ? -1 : 0);

        if (open < 0 || open > 1)
            return false;
    }

    return open == 0;
}

TEST_F (FaderDrag, FromBottomToTopIsOneGestureOfRisingValues)
{
    // Brings the fader to the parameter before the host starts recording, so only the drag's own
    // events are counted.
    tick();
    RecordingHost host (processor);
    Mouse mouse (faderNamed (editor, "Bottom"));

    mouse.press (onTheTrack);
    // Forty steps of 10 pixels, 400 in all, run past the top of the range.
    for (int up = 10; up <= 400; up += 10)
        mouse.dragTo (onTheTrack.translated (0.0f, static_cast<float> (-up)));
    mouse.release();

    ASSERT_GE (host.events.size(), 3u);
    EXPECT_EQ (host.events.front().kind, Kind::gestureBegin);
    EXPECT_EQ (host.events.back().kind, Kind::gestureEnd);
    EXPECT_EQ (host.count (Kind::gestureBegin), 1);
    EXPECT_EQ (host.count (Kind::gestureEnd), 1);

    for (const auto& event : host.events)
        EXPECT_EQ (event.parameterIndex, bottomIndex);

    const auto values = host.values();
    // The ten steps past the top change nothing, so they send no value.
    ASSERT_EQ (values.size(), 30u); // 300 pixels for the whole range, 10 pixels a step
    // greater_equal finds the first pair where a value does not rise; finding none means every
    // value is strictly higher than the one before.
    EXPECT_EQ (std::adjacent_find (values.begin(), values.end(), std::greater_equal<float>()), values.end());
    EXPECT_FLOAT_EQ (values.back(), 1.0f);
    EXPECT_FLOAT_EQ (processor.bottomParam->get(), 1.0f);
}

// A drag moves the value by pixels over 300, clamped to 0..1: 0.2 + 150/300 = 0.7, 0.2 + 400/300
// clamps to 1, 0.6 - 90/300 = 0.3, and 0.2 - 300/300 clamps to 0.
TEST_F (FaderDrag, MovesByTheDistanceOverThreeHundredPixels)
{
    struct Case
    {
        float start, pixelsUp, expected;
    };

    for (auto drag :
         {Case{0.2f, 150.0f, 0.7f}, Case{0.2f, 400.0f, 1.0f}, Case{0.6f, -90.0f, 0.3f}, Case{0.2f, -300.0f, 0.0f}})
    {
        SCOPED_TRACE (testing::Message() << drag.start << " dragged " << drag.pixelsUp << " px up");
        // Sets the starting value and ticks, so the fader holds drag.start before the press.
        automate (*processor.warmParam, drag.start);
        tick();
        Mouse mouse (faderNamed (editor, "Warm"));
        mouse.press (onTheTrack);
        mouse.dragTo (onTheTrack.translated (0.0f, -drag.pixelsUp));
        mouse.release();
        EXPECT_NEAR (processor.warmParam->get(), drag.expected, 1.0e-6f);

        // The next tick writes the same value back into the fader: it does not jump.
        tick();
        EXPECT_NEAR (faderNamed (editor, "Warm").getValue(), drag.expected, 1.0e-6);
    }
}

// A press 150 pixels below the track point, with no drag, must not jump the value to where the
// mouse landed; the host still sees an empty gesture.
TEST_F (FaderDrag, PressWithoutMoveIsAGestureWithoutValue)
{
    automate (*processor.bottomParam, 0.4f);
    tick();
    RecordingHost host (processor);
    Mouse mouse (faderNamed (editor, "Bottom"));

    mouse.press (onTheTrack.translated (0.0f, 150.0f));
    mouse.release();

    ASSERT_EQ (host.events.size(), 2u);
    EXPECT_EQ (host.events[0].kind, Kind::gestureBegin);
    EXPECT_EQ (host.events[1].kind, Kind::gestureEnd);
    EXPECT_FLOAT_EQ (processor.bottomParam->get(), 0.4f);
}

TEST_F (FaderDrag, DoubleClickAndAltClickReturnToZeroAndTellTheHost)
{
    // Both ways of resetting, double-click and alt-click, run through the same checks.
    const std::function<void (Mouse&)> resets[]{
        [] (Mouse& mouse) { mouse.doubleClick (onTheTrack); },
        [] (Mouse& mouse)
        {
            mouse.press (onTheTrack,
                         juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
            mouse.release();
        },
    };

    for (const auto& reset : resets)
    {
        // Each reset starts from 0.8, so a value of 0 afterwards can only come from the reset.
        automate (*processor.warmParam, 0.8f);
        tick();
        RecordingHost host (processor);
        Mouse mouse (faderNamed (editor, "Warm"));

        reset (mouse);

        EXPECT_FLOAT_EQ (processor.warmParam->get(), 0.0f);
        ASSERT_FALSE (host.values().empty());
        EXPECT_FLOAT_EQ (host.values().back(), 0.0f);
        // The number of gestures a reset makes is not fixed; only that there is at least one and
        // that they are closed and never nested.
        EXPECT_GE (host.count (Kind::gestureBegin), 1);
        EXPECT_TRUE (gesturesAreClosedAndNeverNested (host.events));
    }
}

using SwitchClick = EditorFixture;

TEST_F (SwitchClick, IsGestureBeginSetAndEnd)
{
    tick();
    ASSERT_FALSE (processor.enableWarmParam->get());
    auto& toggle = switchNamed (editor, "EnableWarm");
    RecordingHost host (processor);

    toggle.triggerClick();
    // The click is delivered through the message loop, so messages are pumped until the host has
    // seen something, for at most 5000 ms.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return !host.events.empty(); }, 5000));

    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0].kind, Kind::gestureBegin);
    EXPECT_EQ (host.events[1].kind, Kind::value);
    EXPECT_FLOAT_EQ (host.events[1].value, 1.0f);
    EXPECT_EQ (host.events[2].kind, Kind::gestureEnd);

    for (const auto& event : host.events)
        EXPECT_EQ (event.parameterIndex, enableWarmIndex);

    EXPECT_TRUE (processor.enableWarmParam->get());
    EXPECT_TRUE (toggle.getToggleState());
    // A tick after the click must leave the switch on, not set it back from a stale value.
    tick();
    EXPECT_TRUE (toggle.getToggleState());
}

using FollowingTheHost = EditorFixture;

// Before its first tick a new editor shows the switch on and the fader at 0, whatever the
// parameters hold; the first timer callback brings them in.
TEST_F (FollowingTheHost, ControlsStartOnAndAtZeroUntilTheFirstTick)
{
    automate (*processor.enableWarmParam, 0.0f);
    automate (*processor.bottomParam, 0.6f);
    TarnovellAudioProcessorEditor fresh (processor);

    EXPECT_TRUE (switchNamed (fresh, "EnableWarm").getToggleState());
    EXPECT_EQ (faderNamed (fresh, "Bottom").getValue(), 0.0);

    fresh.timerCallback();
    EXPECT_FALSE (switchNamed (fresh, "EnableWarm").getToggleState());
    EXPECT_NEAR (faderNamed (fresh, "Bottom").getValue(), 0.6, 1.0e-6);
}

// Automation must reach the controls in one tick and send nothing back to the host.
TEST_F (FollowingTheHost, AutomationReachesTheControlsInOneTickWithoutEcho)
{
    tick();
    RecordingHost host (processor);

    struct Case
    {
        float bottom, warm, enableBottom;
        bool bottomShowsOn;
    };

    // The switch shows on from 0.5 upwards: 0.7 and 0.5 show on, 0.3 shows off.
    for (auto automation :
         {Case{0.4f, 0.25f, 0.7f, true}, Case{0.123f, 1.0f, 0.3f, false}, Case{0.0f, 0.0f, 0.5f, true}})
    {
        automate (*processor.bottomParam, automation.bottom);
        automate (*processor.warmParam, automation.warm);
        automate (*processor.enableBottomParam, automation.enableBottom);

        tick();

        EXPECT_NEAR (faderNamed (editor, "Bottom").getValue(), automation.bottom, 1.0e-6);
        EXPECT_NEAR (faderNamed (editor, "Warm").getValue(), automation.warm, 1.0e-6);
        EXPECT_EQ (switchNamed (editor, "EnableBottom").getToggleState(), automation.bottomShowsOn);
    }

    EXPECT_TRUE (host.events.empty());
    // Following the parameter leaves its value at 0.5, untouched by the switch's on or off
    // reading.
    EXPECT_FLOAT_EQ (static_cast<juce::AudioProcessorParameter&> (*processor.enableBottomParam).getValue(), 0.5f);
}

TEST_F (FollowingTheHost, TheRunningTimerBringsAutomationIn)
{
    // The editor's timer runs every 50 ms; the wait below relies on it and not on a manual tick.
    EXPECT_EQ (editor.getTimerInterval(), 50);
    automate (*processor.bottomParam, 0.75f);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return faderNamed (editor, "Bottom").getValue() > 0.7; }, 5000));
}

// The framework's wrappers set the value, then tell the parameter's listeners, on whatever thread
// the host automates from: its audio thread, or its main thread.
void automateAndTell (juce::AudioProcessorParameter& parameter, float value, bool fromAnotherThread)
{
    // Sets the value and then notifies the listeners, as the framework's wrappers do.
    const auto tell = [&]
    {
        automate (parameter, value);
        parameter.sendValueChangedMessageToListeners (value);
    };

    // The thread is joined at once, so the notification has been sent before the call returns.
    if (fromAnotherThread)
        std::thread (tell).join();
    else
        tell();
}

// Nothing changing, the editor stops its timer; a change told from either thread wakes it at once,
// and it ticks again while more may follow.
TEST_F (FollowingTheHost, AnIdleEditorSleepsUntilAParameterIsToldToHaveChanged)
{
    struct Case
    {
        const char* what;
        juce::AudioProcessorParameter* parameter;
        float value;
        bool fromAnotherThread;
        std::function<bool()> shown;
    } cases[] = {
        {"Bottom from the audio thread", processor.bottomParam, 0.5f, true,
         [&] { return faderNamed (editor, "Bottom").getValue() == 0.5; }},
        {"Warm from the main thread", processor.warmParam, 0.25f, false,
         [&] { return faderNamed (editor, "Warm").getValue() == 0.25; }},
        {"Bottom switch from the audio thread", processor.enableBottomParam, 0.0f, true,
         [&] { return !switchNamed (editor, "EnableBottom").getToggleState(); }},
        {"Warm switch from the main thread", processor.enableWarmParam, 1.0f, false,
         [&] { return switchNamed (editor, "EnableWarm").getToggleState(); }},
    };

    for (const auto& c : cases)
    {
        // Waits up to 10 s for the editor to fall asleep before each change, so every case starts
        // from a stopped timer.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isAsleep(); }, 10000)) << c.what;
        EXPECT_FALSE (editor.isTimerRunning()) << c.what;

        // The change, told from the case's thread, must wake the editor, show on the control
        // within 5000 ms and leave the timer running.
        automateAndTell (*c.parameter, c.value, c.fromAnotherThread);
        EXPECT_TRUE (pumpMessagesUntil (c.shown, 5000)) << c.what;
        EXPECT_TRUE (editor.isTimerRunning()) << c.what;
    }
}

TEST_F (FollowingTheHost, ARestoredStateReachesFadersSwitchesAndReadouts)
{
    TarnovellAudioProcessor saved;
    automate (*saved.bottomParam, 0.6f);
    automate (*saved.warmParam, 0.25f);
    automate (*saved.enableBottomParam, 0.0f);
    automate (*saved.enableWarmParam, 1.0f);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    // Ticks once before restoring, so the second tick sees the restored values as a change.
    tick();
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    tick();

    EXPECT_NEAR (faderNamed (editor, "Bottom").getValue(), 0.6, 1.0e-6);
    EXPECT_NEAR (faderNamed (editor, "Warm").getValue(), 0.25, 1.0e-6);
    EXPECT_FALSE (switchNamed (editor, "EnableBottom").getToggleState());
    EXPECT_TRUE (switchNamed (editor, "EnableWarm").getToggleState());
    // The readouts show 0.6 as 60 % and 0.25 as 25 %.
    EXPECT_TRUE (sameInArea (render (editor), expectedReadouts ("60 %", "25 %"), readoutArea));
}

TEST_F (FollowingTheHost, ASwitchedOffEffectKeepsItsFaderWorking)
{
    // Switching the effect off must not disable its fader: a 60-pixel drag from the starting 0
    // still sets 60/300 = 0.2.
    automate (*processor.enableBottomParam, 0.0f);
    tick();
    auto& fader = faderNamed (editor, "Bottom");
    EXPECT_TRUE (fader.isEnabled());

    Mouse mouse (fader);
    mouse.press (onTheTrack);
    mouse.dragTo (onTheTrack.translated (0.0f, -60.0f));
    mouse.release();
    EXPECT_NEAR (processor.bottomParam->get(), 0.2f, 1.0e-6f);
}

// A desktop window that shows nothing and records the areas the editor asks it to repaint.
class RecordingPeer : public juce::ComponentPeer
{
public:
    using ComponentPeer::ComponentPeer;

    // Every area the editor asked to repaint since the last clear.
    juce::RectangleList<int> repainted;

    // Records the area instead of painting anything.
    void repaint (const juce::Rectangle<int>& area) override { repainted.add (area); }
    // The peer keeps its bounds so position conversions and hit tests work with no real window.
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    bool isMinimised() const override { return false; }

    // None of the remaining calls has any effect here.
    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setMinimised (bool) override {}
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};

// Hands out a RecordingPeer when put on the desktop and keeps a plain pointer to it, so the test
// can read what was repainted.
struct RecordingWindow : public juce::Component
{
    RecordingPeer* peer = nullptr;

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return peer = new RecordingPeer (*this, styleFlags);
    }
};

using Repainting = EditorFixture;

// The timer keeps the promise to follow the parameters by repainting what changed, and only that: an
// idle window paints nothing.
TEST_F (Repainting, EachTickAsksForTheChangedControlsAndReadoutsOnly)
{
    RecordingWindow window;
    window.setBounds (editor.getBounds());
    window.addAndMakeVisible (editor);
    window.addToDesktop (0);
    window.setVisible (true);
    // Without the peer there would be nothing to read repaints from, so the test stops here.
    ASSERT_NE (window.peer, nullptr);
    ASSERT_TRUE (editor.isShowing());

    // The first tick may repaint anything; its requests are cleared so that only the idle ticks
    // are checked.
    tick();
    window.peer->repainted.clear();

    for (int idle = 0; idle < 5; ++idle)
        tick();

    EXPECT_TRUE (window.peer->repainted.isEmpty()) << window.peer->repainted.getBounds().toString();

    // The areas around each fader's readout that may be repainted when its value text changes.
    const juce::Rectangle<int> bottomReadout{85, 470, 90, 50}, warmReadout{266, 470, 90, 50};

    struct Case
    {
        juce::AudioProcessorParameter* parameter;
        float value;
        std::vector<juce::Rectangle<int>> expected;
    } cases[] = {
        {processor.bottomParam, 0.5f, {EditorLayout::bottomFader, bottomReadout}},
        {processor.warmParam, 0.291f, {EditorLayout::warmFader, warmReadout}},
        {processor.warmParam, 0.299f, {EditorLayout::warmFader}}, // the readout still shows 29 %
        {processor.enableWarmParam, 1.0f, {EditorLayout::warmSwitch}},
        {processor.enableBottomParam, 0.0f, {EditorLayout::bottomSwitch}},
    };

    // For each change, everything repainted minus the expected areas must be empty, and each
    // expected area must lie fully inside what was repainted.
    for (const auto& c : cases)
    {
        automate (*c.parameter, c.value);
        tick();
        auto unexpected = window.peer->repainted;
        for (const auto& area : c.expected)
            unexpected.subtract (area);

        for (const auto& area : c.expected)
            EXPECT_TRUE (window.peer->repainted.containsRectangle (area))
                << c.parameter->getName (20) << ": " << area.toString() << " not repainted";

        EXPECT_TRUE (unexpected.isEmpty()) << c.parameter->getName (20) << ": " << unexpected.getBounds().toString();
        window.peer->repainted.clear();
    }

    // Takes the window off the desktop before the window and its peer are destroyed.
    window.removeFromDesktop();
}
} // namespace
