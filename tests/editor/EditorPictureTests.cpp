// The editor painted without a window, checked pixel by pixel against the embedded pictures.

#include "EditorTestSupport.h"

#include "editor/EmbeddedImages.h"

#include "EditorSnapshot.h"
#include "TarnovellArtwork.h"

#include <gtest/gtest.h>

#include <optional>

using namespace EditorTestSupport;

namespace
{
// Boxes in editor pixels as x, y, width and height: the bottom fader covers x 89 to 167 and y 147
// to 461, and each switch box is 83 pixels square.
const juce::Rectangle<int> bottomFaderBounds{89, 147, 79, 315};
const juce::Rectangle<int> warmFaderBounds{270, 147, 79, 315};
const juce::Rectangle<int> bottomSwitchBounds{87, 59, 83, 83};
const juce::Rectangle<int> warmSwitchBounds{268, 59, 83, 83};
// Opaque and equal in all three channels; the bare areas must be entirely this colour when the
// background cannot be decoded.
const juce::Colour missingArtworkGrey{0xFF555555};

// The cap's top edges, in fader coordinates, at which the cap's solid pixels appear in the picture.
std::vector<int> capTopEdgesFound (const juce::Image& picture, juce::Rectangle<int> fader, const juce::Image& cap)
{
    std::vector<int> found;

    // Tops start at minus the cap's height, so a cap hanging partly above the box can still be
    // found. Clipping to the box compares only visible rows. A result of exactly one entry means a
    // single unambiguous position.
    for (int top = -cap.getHeight(); top < fader.getHeight(); ++top)
        if (containsOpaquePixelsOf (picture, cap, fader.getPosition().translated (0, top), fader))
            found.push_back (top);

    return found;
}

// One fader value and the top edge, relative to the fader box, where the cap must be found for it.
struct CapCase
{
    float value;
    int expectedTopEdge;
};

class CapPlacement : public testing::TestWithParam<CapCase>
{
};

// Both faders get the same value, so one expected edge checks both caps. The expected edges fit
// 215 minus 218 times the value, rounded down: 0.25 gives 160.5 and expects 160, and 0.001 gives
// 214.78 and expects 214, so even a tiny move shifts the cap one pixel.
TEST_P (CapPlacement, CapTopEdgeFollowsTheShortenedTravel)
{
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor (processor);
    automate (*processor.bottomParam, GetParam().value);
    automate (*processor.warmParam, GetParam().value);
    // Brings the controls up to date with the automated values before painting, as every test here
    // does after automating.
    editor.refreshControlsFromParameters();

    const auto picture = render (editor);

    EXPECT_EQ (capTopEdgesFound (picture, bottomFaderBounds, EmbeddedImages::bottomCapImage()),
               std::vector<int>{GetParam().expectedTopEdge});
    EXPECT_EQ (capTopEdgesFound (picture, warmFaderBounds, EmbeddedImages::warmCapImage()),
               std::vector<int>{GetParam().expectedTopEdge});
}

INSTANTIATE_TEST_SUITE_P (Values, CapPlacement,
                          testing::Values (CapCase{0.0f, 215}, CapCase{0.25f, 160}, CapCase{0.5f, 106},
                                           CapCase{0.75f, 51}, CapCase{1.0f, -3}, CapCase{0.001f, 214}));

TEST (SwitchPicture, KnobFollowsTheSwitchAndLeavesTheLegendsVisible)
{
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor (processor);
    const auto background = EmbeddedImages::backgroundImage();

    struct Case
    {
        bool bottomOn, warmOn;
    };

    // All four combinations, so each switch is seen on and off while the other switch is in both
    // states.
    for (auto state : {Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE (testing::Message() << "bottom " << state.bottomOn << ", warm " << state.warmOn);
        automate (*processor.enableBottomParam, state.bottomOn ? 1.0f : 0.0f);
        automate (*processor.enableWarmParam, state.warmOn ? 1.0f : 0.0f);
        editor.refreshControlsFromParameters();
        const auto picture = render (editor);

        const auto bottomShown =
            state.bottomOn ? EmbeddedImages::bottomSwitchOnImage() : EmbeddedImages::bottomSwitchOffImage();
        const auto bottomOther =
            state.bottomOn ? EmbeddedImages::bottomSwitchOffImage() : EmbeddedImages::bottomSwitchOnImage();
        const auto warmShown =
            state.warmOn ? EmbeddedImages::warmSwitchOnImage() : EmbeddedImages::warmSwitchOffImage();
        const auto warmOther =
            state.warmOn ? EmbeddedImages::warmSwitchOffImage() : EmbeddedImages::warmSwitchOnImage();

        EXPECT_TRUE (
            containsOpaquePixelsOf (picture, bottomShown, bottomSwitchBounds.getPosition(), bottomSwitchBounds));
        // The other position's picture counts as absent once any of its opaque pixels differs from
        // the render. If the two pictures were identical in every opaque pixel, this check would
        // fail.
        EXPECT_FALSE (
            containsOpaquePixelsOf (picture, bottomOther, bottomSwitchBounds.getPosition(), bottomSwitchBounds));
        EXPECT_TRUE (containsOpaquePixelsOf (picture, warmShown, warmSwitchBounds.getPosition(), warmSwitchBounds));
        EXPECT_FALSE (containsOpaquePixelsOf (picture, warmOther, warmSwitchBounds.getPosition(), warmSwitchBounds));

        // The knobs' transparent corners leave the off and on legends of the panel untouched.
        for (auto box : {bottomSwitchBounds, warmSwitchBounds})
        {
            // The legends are the 22 by 12 strips at the top-left and top-right corners of each
            // box; withRightX keeps the width and moves the strip to end at the box's right. For
            // the bottom box that is x 87 to 108 and x 148 to 169, y 59 to 70.
            EXPECT_TRUE (sameInArea (picture, background, box.withSize (22, 12)));
            EXPECT_TRUE (sameInArea (picture, background, box.withSize (22, 12).withRightX (box.getRight())));
        }
    }
}

TEST (SwitchPicture, HoverAndPressDoNotChangeTheKnob)
{
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor (processor);
    editor.refreshControlsFromParameters();
    auto& toggle = switchNamed (editor, "EnableBottom");
    const auto idle = render (editor);

    // The states are set directly on the button; the switch box must stay pixel-identical to the
    // idle render in both.
    toggle.setState (juce::Button::buttonOver);
    EXPECT_TRUE (sameInArea (render (editor), idle, bottomSwitchBounds));
    toggle.setState (juce::Button::buttonDown);
    EXPECT_TRUE (sameInArea (render (editor), idle, bottomSwitchBounds));
}

// Which parts of the window show what when one picture's data is damaged.
struct DamageCase
{
    // Becomes the test's name suffix and picks which box must show the bare panel.
    const char* name;
    // The address of the embedded data pointer, so ScopedUndecodableImage can redirect it; null
    // means nothing is damaged.
    const char** data;
    int size;
};

class UndecodablePicture : public testing::TestWithParam<DamageCase>
{
};

// Exact comparison, with no tolerance; stops at the first differing pixel, and an empty area gives
// true.
bool allPixelsAre (const juce::Image& picture, juce::Rectangle<int> area, juce::Colour colour)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixels.getPixelColour (x, y) != colour)
                return false;

    return true;
}

TEST_P (UndecodablePicture, GreyShowsOnlyWhereTheBackgroundIsMissing)
{
    TarnovellAudioProcessor processor;
    // Bottom on and warm off make the damaged switch pictures in the cases below,
    // bottomSwitchOnImage and warmSwitchOffImage, the ones actually shown.
    automate (*processor.enableBottomParam, 1.0f);
    automate (*processor.enableWarmParam, 0.0f);

    // Fetched before any damage is installed, so it holds the intact panel for the comparisons
    // below.
    const auto background = EmbeddedImages::backgroundImage();
    // Declared before the editor, so it is destroyed after the editor and the pointer is restored
    // only once the editor is gone.
    std::optional<ScopedUndecodableImage> damage;

    if (GetParam().data != nullptr)
        damage.emplace (*GetParam().data, GetParam().size);

    // Built after the damage is in place, so the pictures it fetches come from the damaged bytes.
    TarnovellAudioProcessorEditor editor (processor);
    editor.refreshControlsFromParameters();
    const auto picture = render (editor);

    // Above the switches and below the readouts nothing but the background is drawn.
    const bool backgroundMissing = GetParam().data == &TarnovellArtwork::backgroundImage_png;

    // Two full-width strips: y 0 to 58, ending where the switch boxes start at 59, and y 510 to
    // 599, running to the bottom of the 600-pixel window.
    for (auto bareArea : {juce::Rectangle<int> (0, 0, 438, 59), juce::Rectangle<int> (0, 510, 438, 90)})
    {
        if (backgroundMissing)
            EXPECT_TRUE (allPixelsAre (picture, bareArea, missingArtworkGrey));
        else
            EXPECT_TRUE (sameInArea (picture, background, bareArea));
    }

    // A missing cap or knob leaves the bare panel in its box.
    const auto name = juce::String (GetParam().name);
    // Only the cap and knob cases map to a box; the nothing and background cases get an empty
    // rectangle and skip this check.
    const auto bareBox = name == "bottomCapImage"        ? bottomFaderBounds
                         : name == "warmCapImage"        ? warmFaderBounds
                         : name == "bottomSwitchOnImage" ? bottomSwitchBounds
                         : name == "warmSwitchOffImage"  ? warmSwitchBounds
                                                         : juce::Rectangle<int>();

    if (!bareBox.isEmpty())
    {
        EXPECT_TRUE (sameInArea (picture, background, bareBox));
    }
}

// The lambda turns each case's name into the test's suffix; googletest needs these suffixes to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Pictures, UndecodablePicture,
                          testing::Values (DamageCase{"nothing", nullptr, 0},
                                           DamageCase{"backgroundImage", &TarnovellArtwork::backgroundImage_png,
                                                      TarnovellArtwork::backgroundImage_pngSize},
                                           DamageCase{"bottomCapImage", &TarnovellArtwork::bottomCapImage_png,
                                                      TarnovellArtwork::bottomCapImage_pngSize},
                                           DamageCase{"warmCapImage", &TarnovellArtwork::warmCapImage_png,
                                                      TarnovellArtwork::warmCapImage_pngSize},
                                           DamageCase{"bottomSwitchOnImage", &TarnovellArtwork::bottomSwitchOnImage_png,
                                                      TarnovellArtwork::bottomSwitchOnImage_pngSize},
                                           DamageCase{"warmSwitchOffImage", &TarnovellArtwork::warmSwitchOffImage_png,
                                                      TarnovellArtwork::warmSwitchOffImage_pngSize}),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace

namespace
{
struct ReadoutCase
{
    float value;
    const char* expectedText;
};

class Readout : public testing::TestWithParam<ReadoutCase>
{
};

// The number is the fader's value times 100, truncated: 0.29 and 0.58 fall just below the whole number.
TEST_P (Readout, ShowsTheTruncatedPercentage)
{
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor (processor);
    automate (*processor.bottomParam, GetParam().value);
    automate (*processor.warmParam, GetParam().value);
    editor.refreshControlsFromParameters();

    // A squeezed line may round one colour level differently from the reference's own layout; a
    // missing glyph differs by far more.
    const auto text = juce::String (GetParam().expectedText);
    // Both faders share the value, so both readouts get the same text. Each channel may be off by
    // 2 across the area covering both readout boxes.
    EXPECT_TRUE (sameInArea (render (editor), expectedReadouts (text, text), readoutArea, 2))
        << "expected " << GetParam().expectedText;
}

INSTANTIATE_TEST_SUITE_P (Values, Readout,
                          testing::Values (ReadoutCase{0.0f, "0 %"}, ReadoutCase{0.5f, "50 %"},
                                           ReadoutCase{0.57f, "57 %"}, ReadoutCase{1.0f, "100 %"},
                                           ReadoutCase{0.999f, "99 %"}, ReadoutCase{0.29f, "28 %"},
                                           ReadoutCase{0.58f, "57 %"}));

TEST (Snapshot, WritesTheEditorAsAnOpaquePngOfTheWindowSize)
{
    TarnovellAudioProcessor processor;
    automate (*processor.bottomParam, 0.5f);
    automate (*processor.enableWarmParam, 1.0f);
    const auto file = juce::File::createTempFile (".png");
    juce::String error;

    // With enableWarm on and bottom at 0.5, the snapshot shows a state different from the defaults
    // used by the other tests.
    ASSERT_TRUE (writeEditorSnapshot (processor, file, error)) << error;

    const auto written = juce::ImageFileFormat::loadFrom (file);
    // Deleted before the assertions, because a failing ASSERT returns at once and would leave the
    // temporary file behind.
    file.deleteFile();
    ASSERT_TRUE (written.isValid());
    EXPECT_EQ (written.getBounds(), juce::Rectangle<int> (438, 600));
    EXPECT_FALSE (written.hasAlphaChannel());

    TarnovellAudioProcessorEditor editor (processor);
    editor.refreshControlsFromParameters();
    EXPECT_TRUE (sameInArea (written, render (editor), written.getBounds()));
    // The same cap edge, 106, as CapPlacement's 0.5 case, so the file shows the processor's
    // current values and not the defaults.
    EXPECT_EQ (capTopEdgesFound (written, bottomFaderBounds, EmbeddedImages::bottomCapImage()), std::vector<int>{106});
}

TEST (Snapshot, ReportsAFileThatCannotBeWritten)
{
    TarnovellAudioProcessor processor;
    juce::String error;
    // The folder does not exist, so the write must fail, and the error must name the path that
    // failed.
    EXPECT_FALSE (writeEditorSnapshot (processor, juce::File ("/nonexistent-folder/editor.png"), error));
    EXPECT_TRUE (error.contains ("/nonexistent-folder/editor.png"));
}
} // namespace

namespace
{
// The first ImageButton child not named logo; if there is none it throws, which googletest reports
// as a failure of the test.
juce::ImageButton& badgeOf (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* button = dynamic_cast<juce::ImageButton*> (child); button != nullptr && button->getName() != "logo")
            return *button;

    throw std::runtime_error ("no badge");
}

TEST (Window, FixedSizeWithTheBadgeHiddenUntilAVersionIsKnown)
{
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor (processor);
    // One timer tick runs first, so the badge must stay hidden even after the editor's periodic
    // update.
    editor.timerCallback();

    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (438, 600));
    EXPECT_FALSE (editor.isResizable());
    EXPECT_FALSE (badgeOf (editor).isVisible());
    EXPECT_EQ (childNamed (editor, "logo").getBounds(), juce::Rectangle<int> (99, 518, 240, 58));
}

// The badge: a red disc of 24 pixels with a white exclamation mark, drawn only while the button
// holds a valid image.
TEST (Window, BadgeIsARedDiscWithAWhiteExclamationMark)
{
    struct Case
    {
        bool imageDamaged;
        juce::Point<int> pixel;
        juce::Colour expected;
    };

    const auto red = juce::Colour (0xFFFF0000), white = juce::Colour (0xFFFFFFFF);

    // Samples across the disc: its top and left edges are red, (11, 5) and (12, 12) on the stem
    // are white, (11, 15) between stem and dot is red, (12, 19) on the dot is white, (12, 22) near
    // the bottom is red, and the corner lies outside the disc. The last case damages the switch-on
    // picture and expects nothing at the centre.
    for (auto check : {Case{false, {12, 1}, red}, Case{false, {3, 12}, red}, Case{false, {11, 5}, white},
                       Case{false, {12, 12}, white}, Case{false, {11, 15}, red}, Case{false, {12, 19}, white},
                       Case{false, {12, 22}, red}, Case{false, {0, 0}, juce::Colours::transparentBlack},
                       Case{true, {12, 12}, juce::Colours::transparentBlack}})
    {
        SCOPED_TRACE (check.pixel.toString());
        TarnovellAudioProcessor processor;
        std::optional<ScopedUndecodableImage> damage;

        if (check.imageDamaged)
            damage.emplace (TarnovellArtwork::bottomSwitchOnImage_png, TarnovellArtwork::bottomSwitchOnImage_pngSize);

        TarnovellAudioProcessorEditor editor (processor);
        auto& badge = badgeOf (editor);
        EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (408, 6, 24, 24));
        // Shown by hand because it starts hidden, as the test above checks.
        badge.setVisible (true);

        // Unlike render, this keeps the alpha channel, so transparent pixels outside the disc can
        // be told apart from black.
        const auto picture = badge.createComponentSnapshot (badge.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (picture.getPixelAt (check.pixel.x, check.pixel.y).getARGB(), check.expected.getARGB());
    }
}
} // namespace
