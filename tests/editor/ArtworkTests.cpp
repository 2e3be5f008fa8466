// The pictures carry the sizes, transparency and landmarks the layout is built around.

#include "editor/EmbeddedImages.h"

#include <gtest/gtest.h>

namespace
{
float brightness (juce::Colour c) { return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f; }

bool isWhite (juce::Colour c) { return c.getAlpha() == 255 && brightness (c) > 0.9f; }

TEST (Artwork, SizesAndTransparency)
{
    const auto background = EmbeddedImages::backgroundImage();
    EXPECT_EQ (background.getBounds(), juce::Rectangle<int> (438, 600));
    EXPECT_FALSE (background.hasAlphaChannel());

    for (auto knob : {EmbeddedImages::bottomSwitchOnImage(), EmbeddedImages::bottomSwitchOffImage(),
                      EmbeddedImages::warmSwitchOnImage(), EmbeddedImages::warmSwitchOffImage()})
    {
        EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (83, 83));
        ASSERT_TRUE (knob.hasAlphaChannel());

        // Clear corners for the legends, a solid knob in the middle.
        for (auto corner : {juce::Point<int> (0, 0), {82, 0}, {0, 82}, {82, 82}, {12, 6}, {70, 6}})
            EXPECT_EQ (knob.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();

        EXPECT_EQ (knob.getPixelAt (41, 41).getAlpha(), 255);
        EXPECT_EQ (knob.getPixelAt (41, 15).getAlpha(), 255);
    }

    for (auto cap : {EmbeddedImages::bottomCapImage(), EmbeddedImages::warmCapImage()})
    {
        EXPECT_EQ (cap.getBounds(), juce::Rectangle<int> (79, 110));
        ASSERT_TRUE (cap.hasAlphaChannel());

        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 79; ++x)
                EXPECT_EQ (cap.getPixelAt (x, y).getAlpha() == 255, x >= 10 && x <= 68 && y >= 10 && y <= 99)
                    << x << ", " << y;

        for (int x = 10; x <= 68; ++x)
            EXPECT_TRUE (isWhite (cap.getPixelAt (x, 54)) && isWhite (cap.getPixelAt (x, 55))) << x;

        EXPECT_FALSE (isWhite (cap.getPixelAt (39, 53)));
        EXPECT_FALSE (isWhite (cap.getPixelAt (39, 56)));
    }
}

TEST (Artwork, SwitchLeversPointTowardsTheirLegends)
{
    // The lever's tip sits 45 degrees left or right of straight up.
    const juce::Point<int> upLeft{22, 22}, upRight{61, 22};

    for (auto [on, off] : {std::pair{EmbeddedImages::bottomSwitchOnImage(), EmbeddedImages::bottomSwitchOffImage()},
                           std::pair{EmbeddedImages::warmSwitchOnImage(), EmbeddedImages::warmSwitchOffImage()}})
    {
        EXPECT_GT (brightness (on.getPixelAt (upRight.x, upRight.y)), 0.8f);
        EXPECT_LT (brightness (on.getPixelAt (upLeft.x, upLeft.y)), 0.4f);
        EXPECT_GT (brightness (off.getPixelAt (upLeft.x, upLeft.y)), 0.8f);
        EXPECT_LT (brightness (off.getPixelAt (upRight.x, upRight.y)), 0.4f);
    }
}

TEST (Artwork, CapColours)
{
    const auto violet = EmbeddedImages::bottomCapImage().getPixelAt (39, 30);
    const auto orange = EmbeddedImages::warmCapImage().getPixelAt (39, 30);
    EXPECT_GT (violet.getBlue(), violet.getGreen() + 60);
    EXPECT_GT (violet.getRed(), violet.getGreen());
    EXPECT_GT (orange.getRed(), orange.getGreen() + 40);
    EXPECT_GT (orange.getGreen(), orange.getBlue() + 40);
}

TEST (Artwork, BackgroundLandmarksWhereTheLayoutNeedsThem)
{
    const auto background = EmbeddedImages::backgroundImage();
    auto at = [&background] (int x, int y) { return background.getPixelAt (x, y); };

    // Scale dots beside both slots where the cap's index line stands at 1 and at 0.
    for (auto x : {82, 263})
        for (auto y : {198, 416})
            EXPECT_TRUE (isWhite (at (x, y))) << x << ", " << y;

    // The dots of the off and on legends above both switch boxes.
    for (auto x : {100, 156, 281, 337})
        EXPECT_TRUE (isWhite (at (x, 65))) << x;

    // Some ink of the legends off and on (y 59-71), bottom and warm (y 472-481), none in the readout boxes.
    auto inkIn = [&] (juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += brightness (at (x, y)) > 0.75f ? 1 : 0;
        return count;
    };

    for (auto legend : {juce::Rectangle<int> (75, 59, 22, 13),
                        {160, 59, 16, 13},
                        {256, 59, 22, 13},
                        {341, 59, 16, 13},
                        {89, 472, 79, 10},
                        {270, 472, 79, 10}})
        EXPECT_GT (inkIn (legend), 10) << legend.toString();

    for (auto readout : {juce::Rectangle<int> (105, 490, 50, 10), {286, 490, 50, 10}})
        EXPECT_EQ (inkIn (readout), 0) << readout.toString();

    // The white bracket beside the Warm slot, from y 200 to 334.
    for (int y = 200; y < 334; ++y)
        EXPECT_TRUE (isWhite (at (355, y))) << y;

    EXPECT_FALSE (isWhite (at (355, 196)));
    EXPECT_FALSE (isWhite (at (355, 338)));

    // Lit grooves in the effects' colours, a glowing valve between the slots.
    const auto bottomGroove = at (127, 300), warmGroove = at (308, 300), valve = at (219, 322);
    EXPECT_GT (bottomGroove.getBlue(), bottomGroove.getGreen() + 60);
    EXPECT_GT (warmGroove.getRed(), warmGroove.getBlue() + 80);
    EXPECT_GT (valve.getRed(), 200);
    EXPECT_GT (valve.getRed(), valve.getBlue() + 60);

    // Dark slots around the fader boxes.
    EXPECT_LT (brightness (at (100, 420)), 0.12f);
    EXPECT_LT (brightness (at (281, 420)), 0.12f);

    // A brass nameplate over the logo button's area: warm yellow metal at its corners and middle.
    for (auto point : {juce::Point<int> (103, 521), {334, 521}, {103, 572}, {334, 572}, {120, 560}})
    {
        const auto brass = at (point.x, point.y);
        EXPECT_GT (brass.getRed(), brass.getBlue() + 40) << point.toString();
        EXPECT_GT (brass.getGreen(), brass.getBlue() + 20) << point.toString();
    }
}
} // namespace

// The panel around the moving parts and the readouts, checked on the painted editor.
#include "EditorTestSupport.h"

namespace
{
using namespace EditorTestSupport;

// Rows of `column` darker than `threshold`, as one run around `insideRow`.
juce::Range<int> darkRunAround (const juce::Image& picture, int column, int insideRow, float threshold)
{
    auto dark = [&] (int y) { return brightness (picture.getPixelAt (column, y)) < threshold; };
    int top = insideRow, bottom = insideRow;

    while (top > 0 && dark (top - 1))
        --top;

    while (bottom < picture.getHeight() - 1 && dark (bottom + 1))
        ++bottom;

    return {top, bottom + 1};
}

// The bounds of the readout's lettering: pixels near its colour.
juce::Rectangle<int> inkBounds (const juce::Image& picture, juce::Rectangle<int> area)
{
    juce::Rectangle<int> bounds;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (brightness (picture.getPixelAt (x, y)) > 0.5f)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : bounds.getUnion (juce::Rectangle<int> (x, y, 1, 1));

    return bounds;
}

// Where along a line of pixels the darkest or the brightest one is.
int extremeAlong (const juce::Image& picture, juce::Point<int> from, juce::Point<int> step, int count, bool darkest)
{
    int best = 0;
    float bestBrightness = darkest ? 2.0f : -1.0f;

    for (int i = 0; i < count; ++i)
    {
        const auto at = from + step * i;
        const auto b = brightness (picture.getPixelAt (at.x, at.y));

        if (darkest ? b < bestBrightness : b > bestBrightness)
        {
            bestBrightness = b;
            best = i;
        }
    }

    return best;
}

TEST (PanelArtwork, CapsStayInsideTheSlotOpeningAtBothEnds)
{
    const auto background = EmbeddedImages::backgroundImage();

    for (auto [faderX, cap] :
         {std::pair{89, EmbeddedImages::bottomCapImage()}, std::pair{270, EmbeddedImages::warmCapImage()}})
    {
        // The opening: the slot's dark floor beside the groove, found in the panel alone.
        const auto opening = darkRunAround (background, faderX + 14, 300, 0.06f);

        for (auto [value, topEdge] : {std::pair{0.0f, 215}, std::pair{1.0f, -3}})
        {
            int firstSolid = -1, lastSolid = -1;

            for (int row = 0; row < cap.getHeight(); ++row)
                if (cap.getPixelAt (39, row).getAlpha() == 255)
                {
                    firstSolid = firstSolid < 0 ? row : firstSolid;
                    lastSolid = row;
                }

            const auto faderTop = 147;
            const auto visibleTop = std::max (faderTop + topEdge + firstSolid, faderTop);
            const auto visibleBottom = std::min (faderTop + topEdge + lastSolid + 1, faderTop + 315);
            EXPECT_GE (visibleTop, opening.getStart()) << "value " << value << " at x " << faderX;
            EXPECT_LE (visibleBottom, opening.getEnd()) << "value " << value << " at x " << faderX;
        }
    }
}

TEST (PanelArtwork, ReadoutPanelsAreCentredOnTheWidestReading)
{
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor (processor);
    automate (*processor.bottomParam, 1.0f);
    automate (*processor.warmParam, 1.0f);
    editor.refreshControlsFromParameters();
    const auto picture = render (editor);
    const auto background = EmbeddedImages::backgroundImage();

    for (int boxX : {105, 286})
    {
        // The panel is pressed into the surface: a dark edge at its top and left, a light one at its
        // bottom and right.
        const auto middle = juce::Point<int> (boxX + 25, 495);
        const auto left = boxX - 20 + extremeAlong (background, {boxX - 20, 495}, {1, 0}, 20, true);
        const auto right = boxX + 51 + extremeAlong (background, {boxX + 51, 495}, {1, 0}, 20, false);
        const auto top = 476 + extremeAlong (background, {middle.x, 476}, {0, 1}, 13, true);
        const auto bottom = 501 + extremeAlong (background, {middle.x, 501}, {0, 1}, 15, false);
        const auto ink = inkBounds (picture, {left + 1, top + 1, right - left - 1, bottom - top - 1});

        SCOPED_TRACE (testing::Message() << "readout at x " << boxX << ", ink " << ink.toString() << ", panel " << left
                                         << ".." << right << " x " << top << ".." << bottom);
        EXPECT_NEAR (ink.getX() - left, right - (ink.getRight() - 1), 2);
        EXPECT_NEAR (ink.getY() - top, bottom - (ink.getBottom() - 1), 2);
        EXPECT_GE (ink.getX() - left, 4);
        EXPECT_GE (ink.getY() - top, 3);
    }
}

// The badge's 24-pixel disc covers a smooth spot: no screw, seam or edge that would show at its rim.
TEST (PanelArtwork, CleanSpotUnderTheBadge)
{
    const auto background = EmbeddedImages::backgroundImage();
    const juce::Point<int> centre{420, 18};
    float largestStep = 0.0f;

    for (int y = centre.y - 12; y <= centre.y + 12; ++y)
        for (int x = centre.x - 12; x < centre.x + 12; ++x)
            if (centre.getDistanceFrom ({x, y}) <= 11.0f && centre.getDistanceFrom ({x + 1, y}) <= 11.0f)
                largestStep = std::max (largestStep, std::abs (brightness (background.getPixelAt (x, y)) -
                                                               brightness (background.getPixelAt (x + 1, y))));

    EXPECT_LT (largestStep, 0.08f);
}
} // namespace
