/*
 * Paints the editor's background as one RGB image the size of the editor. It starts with a
 * textured frame, adds the connector strip, the switch surrounds, the lit fader slots with their
 * scales, the valve window and the readout recesses, then the brass nameplate, and ends with grain
 * over everything. Positions near controls come from the EditorLayout boxes, so the panel lines up
 * with the editor's controls; the rest are fixed pixel coordinates. Texture helpers write to the
 * Image directly, while the other parts draw through juce::Graphics contexts. Those contexts are
 * opened and closed around the texture calls, so each later step draws over the earlier ones.
 */
#include "BackgroundArtwork.h"

#include "PanelParts.h"
#include "editor/EditorLayout.h"
#include "Textures.h"

namespace
{
// Taken from EditorLayout so the image covers the editor exactly.
constexpr int width = EditorLayout::width;
constexpr int height = EditorLayout::height;

// Frame: walnut cheeks left and right, brushed-metal strips top and bottom.
constexpr int cheekWidth = 18;
constexpr int topStripHeight = 40;
// The bottom strip runs from this row to the image's bottom edge, and the walnut cheeks fill the
// 544 rows from 40 to 584.
constexpr int bottomStripTop = 584;

// The editor's control boxes, so the panel is drawn around the controls.
const auto bottomSwitchBox = EditorLayout::bottomSwitch.toFloat();
const auto warmSwitchBox = EditorLayout::warmSwitch.toFloat();
const auto bottomFaderBox = EditorLayout::bottomFader.toFloat();
const auto warmFaderBox = EditorLayout::warmFader.toFloat();
// The nameplate is drawn over the editor's logo box.
const auto nameplateBox = EditorLayout::logo.toFloat();

// Where the cap's index line (rows 54-55 of the cap) stands at the values 1, 0.75, 0.5, 0.25 and 0:
// the fader's top plus the cap's top edge plus 55.
constexpr float scaleRows[]{199.0f, 253.0f, 308.0f, 362.0f, 417.0f};

// The slot's opening runs from y 154 to 462, just holding the cap's solid part (rows 10 to 99 of
// the cap) at both ends of its travel (top edges -3 and 215 in the 147-pixel-high fader box).
constexpr float slotPlateTop = 149.0f;
// Together with slotPlateTop this gives a plate from y 149 to 467. Reduced by slotEndFrame at each
// end, the opening runs from 154 to 462, as the comment above states.
constexpr float slotPlateHeight = 318.0f;
// Vertical inset of the opening inside the plate. The horizontal inset is 9 pixels, set in
// paintFaderSlot.
constexpr float slotEndFrame = 5.0f;

// The speaker bracket marks the upper part of the Warm range.
constexpr float bracketTop = 200.0f;
// The bracket is 134 pixels high, which is also the width of the rotated "mobile speakers" legend.
constexpr float bracketBottom = 334.0f;

const juce::Colour ink{0xFFEDE6D8};
const juce::Colour bottomViolet{0xFF9B6BFF};
const juce::Colour warmOrange{0xFFFF8A2E};

// Textures are painted straight into the image first. A Graphics context then adds the shadows,
// bevels, cheek edges and bottom screws on top of them.
void paintFrame (juce::Image& image)
{
    // The metal strips run the full width and the walnut cheeks sit between them, so the badge's
    // corner at the top right is plain metal.
    const int cheekHeight = bottomStripTop - topStripHeight;
    // The ornamental centre panel fills the space between the cheeks, from x 18 to width - 18 and
    // y 40 to 584.
    Textures::paintOrnamentalPanel (image, {cheekWidth, topStripHeight, width - 2 * cheekWidth, cheekHeight}, 11);
    Textures::paintWalnut (image, {0, topStripHeight, cheekWidth, cheekHeight}, 21);
    Textures::paintWalnut (image, {width - cheekWidth, topStripHeight, cheekWidth, cheekHeight}, 22);
    Textures::paintBrushedMetal (image, {0, 0, width, topStripHeight}, juce::Colour (0xFFB9BCBF), 31);
    Textures::paintBrushedMetal (image, {0, bottomStripTop, width, height - bottomStripTop}, juce::Colour (0xFFA9ACAF),
                                 32);

    juce::Graphics g (image);
    // These are the inner edges of the two cheeks, which bound the panel's shadows.
    const auto left = static_cast<float> (cheekWidth), right = static_cast<float> (width - cheekWidth);

    // Shadows the strips and cheeks throw onto the panel, and the strips' bevels.
    auto shade = [&g] (juce::Rectangle<float> area, juce::Point<float> from, juce::Point<float> to)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.6f), from,
                                                 juce::Colours::transparentBlack, to, false));
        g.fillRect (area);
    };
    // The top and bottom shadows use two gradient points with the same x, so they fade only along
    // y. The top one runs from 60% black at y 40 to clear at 48. The bottom one runs from 584
    // upwards to 577.
    shade ({left, 40.0f, right - left, 8.0f}, {0.0f, 40.0f}, {0.0f, 48.0f});
    shade ({left, 577.0f, right - left, 7.0f}, {0.0f, 584.0f}, {0.0f, 577.0f});
    // The cheek shadows use two points with the same y, so they fade across x. Each fades 7 pixels
    // inward from a cheek's inner edge.
    shade ({left, 40.0f, 7.0f, 544.0f}, {left, 0.0f}, {left + 7.0f, 0.0f});
    shade ({right - 7.0f, 40.0f, 7.0f, 544.0f}, {right, 0.0f}, {right - 7.0f, 0.0f});

    const auto fullWidth = static_cast<float> (width);
    // A light line along the top row of each strip (y 0 and 584) and a dark line along its last
    // row (y 39 and 599) form the strips' bevels.
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.fillRect (0.0f, 0.0f, fullWidth, 1.0f);
    g.fillRect (0.0f, static_cast<float> (bottomStripTop), fullWidth, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (0.0f, 39.0f, fullWidth, 1.0f);
    g.fillRect (0.0f, 599.0f, fullWidth, 1.0f);

    const auto cheekTop = static_cast<float> (topStripHeight);
    const auto cheekLength = static_cast<float> (bottomStripTop - topStripHeight);

    // For each cheek, a dark line is drawn in its rightmost column and a warm highlight in its
    // leftmost.
    for (auto x : {0.0f, right})
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRect (x + static_cast<float> (cheekWidth) - 1.0f, cheekTop, 1.0f, cheekLength);
        g.setColour (juce::Colour (0x33FFE0C0));
        g.fillRect (x, cheekTop, 1.0f, cheekLength);
    }

    // The bottom strip's two screws sit 8 pixels below the strip's top.
    for (auto x : {30.0f, 408.0f})
        PanelParts::drawScrew (g, {x, 592.0f}, 4.0f, 0.4f);
}

// Draws a round chrome shell 30 pixels across, lit from the top left, holding a dark insert 22
// pixels across. Female connectors show three dark holes with rims; male ones show three gold
// pins.
void drawXlrConnector (juce::Graphics& g, juce::Point<float> centre, bool female)
{
    const auto shell = juce::Rectangle<float> (30.0f, 30.0f).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // The shadow is grown by 1.5 and shifted 0.5 right and 1.5 down, the same light direction as
    // the chrome gradient.
    g.fillEllipse (shell.expanded (1.5f).translated (0.5f, 1.5f));

    juce::ColourGradient chrome (juce::Colour (0xFFF4F4F2), shell.getX(), shell.getY(), juce::Colour (0xFF4A4C50),
                                 shell.getRight(), shell.getBottom(), false);
    chrome.addColour (0.5, juce::Colour (0xFF9EA1A6));
    chrome.addColour (0.62, juce::Colour (0xFFD8DADC));
    g.setGradientFill (chrome);
    g.fillEllipse (shell);

    const auto insert = shell.reduced (4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF0E0E10), insert.getX(), insert.getY(),
                                             juce::Colour (0xFF2C2C30), insert.getRight(), insert.getBottom(), false));
    g.fillEllipse (insert);

    // Three contacts in a triangle and the latch notch at the top.
    const juce::Point<float> contacts[]{{-5.0f, -1.5f}, {5.0f, -1.5f}, {0.0f, 5.0f}};

    for (auto offset : contacts)
    {
        const auto contact = juce::Rectangle<float> (4.2f, 4.2f).withCentre (centre + offset);

        if (female)
        {
            g.setColour (juce::Colour (0xFF4B4B50));
            g.fillEllipse (contact.expanded (0.8f));
            g.setColour (juce::Colours::black);
            g.fillEllipse (contact);
        }
        else
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFE9A8), contact.getX(), contact.getY(),
                                                     juce::Colour (0xFF8F6A22), contact.getRight(), contact.getBottom(),
                                                     false));
            g.fillEllipse (contact);
        }
    }

    g.setColour (juce::Colour (0xFF8C8F94));
    // The latch notch is centred 11.5 above the centre. The insert's radius is 11, so the
    // 3.5-pixel notch straddles the insert's edge.
    g.fillRect (juce::Rectangle<float> (3.0f, 3.5f).withCentre (centre.translated (0.0f, -11.5f)));
}

// Draws a hexagonal nut of radius 10.5, turned by pi/6 (30 degrees), around a 12-pixel barrel with
// a 6.8-pixel dark hole.
void drawJackSocket (juce::Graphics& g, juce::Point<float> centre)
{
    const auto nut = juce::Rectangle<float> (20.0f, 20.0f).withCentre (centre);
    juce::Path hexagon;
    hexagon.addPolygon (centre, 6, 10.5f, juce::MathConstants<float>::pi / 6.0f);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillPath (hexagon, juce::AffineTransform::translation (0.5f, 1.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFE8E8E6), nut.getX(), nut.getY(),
                                             juce::Colour (0xFF5A5C60), nut.getRight(), nut.getBottom(), false));
    g.fillPath (hexagon);

    const auto barrel = nut.reduced (4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF6F7276), barrel.getX(), barrel.getY(),
                                             juce::Colour (0xFFD7D9DB), barrel.getRight(), barrel.getBottom(), false));
    g.fillEllipse (barrel);
    g.setColour (juce::Colour (0xFF070708));
    g.fillEllipse (barrel.reduced (2.6f));
}

// Where the update badge appears: a small unlit lamp in a bezel, smooth glass with nothing under
// the badge's 24-pixel disc that would show around its edge.
void paintBadgeLamp (juce::Graphics& g)
{
    // The glass is 25 pixels across against the badge's 24-pixel disc. Its 1-pixel outline
    // therefore lies between radius 12 and 13, just outside the disc.
    const auto centre = EditorLayout::notificationBadge.toFloat().getCentre();
    const auto bezel = juce::Rectangle<float> (30.0f, 30.0f).withCentre (centre);
    const auto glass = juce::Rectangle<float> (25.0f, 25.0f).withCentre (centre);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (bezel.translated (0.5f, 1.5f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF2F2F0), bezel.getX(), bezel.getY(),
                                             juce::Colour (0xFF55585C), bezel.getRight(), bezel.getBottom(), false));
    g.fillEllipse (bezel);

    // A radial gradient (the final true) centred 4 left and 5 up from the lamp's centre. It
    // reaches the darkest red about 20 pixels away, past the glass's edge.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF5A1A16), centre.x - 4.0f, centre.y - 5.0f,
                                             juce::Colour (0xFF1E0706), centre.x + 9.0f, centre.y + 10.0f, true));
    g.fillEllipse (glass);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (glass, 1.0f);

    // A soft reflection, so the glass stays free of edges.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.18f), centre.x - 4.0f, centre.y - 6.0f,
                                             juce::Colours::transparentWhite, centre.x + 2.0f, centre.y - 6.0f, true));
    // A radial gradient of radius 6 that fades to fully transparent, so the highlight has no hard
    // edge inside the glass.
    g.fillEllipse (glass.reduced (1.0f));
}

void paintTopStrip (juce::Graphics& g)
{
    // All four connectors sit at y 20, mid-height of the 40-pixel strip. Each pair is mirrored
    // about x 219 (52 + 386 = 92 + 346 = 438), the same x as the valve's centre.
    drawXlrConnector (g, {52.0f, 20.0f}, true);
    drawJackSocket (g, {92.0f, 20.0f});
    drawJackSocket (g, {346.0f, 20.0f});
    drawXlrConnector (g, {386.0f, 20.0f}, false);

    const auto groove = juce::Colour (0xFF3A3C40), lip = juce::Colours::white.withAlpha (0.6f);
    // "in" starts at x 106, right of the input jack. "out" ends at x 334, left of the output jack.
    // The title box spans x 130 to 308 and is centred on 219.
    PanelParts::drawEngraved (g, "in", {106.0f, 12.0f, 24.0f, 16.0f}, PanelParts::panelFont (11.0f, true),
                              juce::Justification::centredLeft, groove, lip);
    PanelParts::drawEngraved (g, "out", {306.0f, 12.0f, 28.0f, 16.0f}, PanelParts::panelFont (11.0f, true),
                              juce::Justification::centredRight, groove, lip);
    PanelParts::drawEngraved (g, "S T E R E O   L O W - E N D   E N H A N C E R", {130.0f, 13.0f, 178.0f, 14.0f},
                              PanelParts::panelFont (9.0f), juce::Justification::centred, groove, lip);

    // Drawn left of the input connector, whose shell starts at x 37.
    PanelParts::drawScrew (g, {30.0f, 20.0f}, 4.5f, 0.9f);
    paintBadgeLamp (g);
}

// Draws an engraved ring 78 pixels across around the switch box's centre, with the off/on legends
// and their white dots. The legends and dots use fixed rows (59 to 71 and 66), not the box's own
// y.
void paintSwitchSurround (juce::Graphics& g, juce::Rectangle<float> box)
{
    const auto centre = box.getCentre();

    // An engraved ring around the knob and the two positions' legends with their dots.
    const auto ring = juce::Rectangle<float> (78.0f, 78.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (ring, 1.4f);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawEllipse (ring.translated (0.0f, 1.0f), 0.8f);

    const auto legendFont = PanelParts::panelFont (13.0f, true);
    // "off" ends 10 pixels inside the box's left edge. "on" starts 8 pixels inside its right edge.
    // The dots sit 13.5 pixels inside each edge.
    PanelParts::drawLegend (g, "off", {box.getX() - 10.0f, 59.0f, 20.0f, 12.0f}, legendFont,
                            juce::Justification::centredRight, ink);
    PanelParts::drawLegend (g, "on", {box.getRight() - 8.0f, 59.0f, 20.0f, 12.0f}, legendFont,
                            juce::Justification::centredLeft, ink);

    g.setColour (juce::Colours::white);
    g.fillEllipse (juce::Rectangle<float> (3.6f, 3.6f).withCentre ({box.getX() + 13.5f, 66.0f}));
    g.fillEllipse (juce::Rectangle<float> (3.6f, 3.6f).withCentre ({box.getRight() - 13.5f, 66.0f}));
}

void paintFaderSlot (juce::Graphics& g, juce::Rectangle<float> fader, juce::Colour light)
{
    // The plate spans the fader box's width. The opening is inset 9 pixels at the sides and
    // slotEndFrame at each end.
    const auto plate = juce::Rectangle<float> (fader.getX(), slotPlateTop, fader.getWidth(), slotPlateHeight);
    const auto opening = plate.reduced (9.0f, slotEndFrame);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // The drop shadow is grown by 2 and moved 2 down, drawn before the plate so only its rim
    // shows.
    g.fillRoundedRectangle (plate.expanded (2.0f).translated (0.0f, 2.0f), 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2B282E), plate.getX(), 0.0f, juce::Colour (0xFF141216),
                                             plate.getRight(), 0.0f, false));
    g.fillRoundedRectangle (plate, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    g.drawRoundedRectangle (plate.reduced (0.5f), 5.0f, 1.0f);

    PanelParts::drawRecess (g, opening, 4.0f, juce::Colour (0xFF09080A));

    // The groove is lit from inside the box.
    const auto centreX = fader.getCentreX();
    // The groove runs from y 168 to 448, leaving 14 pixels of opening above and below it.
    const auto groove = juce::Rectangle<float> (centreX - 3.0f, 168.0f, 6.0f, 280.0f);
    {
        juce::Graphics::ScopedSaveState state (g);
        // The glows are clipped to the opening so they do not spill onto the plate. They are
        // placed every 40 pixels from y 188 to 428, seven in all, since the next one, 468, lies
        // past the groove's end.
        g.reduceClipRegion (opening.toNearestInt());

        for (float y = groove.getY() + 20.0f; y < groove.getBottom(); y += 40.0f)
            PanelParts::drawGlow (g, {centreX, y}, 30.0f, light.withAlpha (0.16f));
    }

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (groove, 3.0f);
    // A horizontal gradient: 55% opacity at both edges and full colour at the middle, so the
    // groove looks rounded.
    juce::ColourGradient lamp (light.withAlpha (0.55f), groove.getX() + 1.0f, 0.0f, light.withAlpha (0.55f),
                               groove.getRight() - 1.0f, 0.0f, false);
    lamp.addColour (0.5, light);
    g.setGradientFill (lamp);
    g.fillRoundedRectangle (groove.reduced (1.0f, 2.0f), 2.0f);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    // A 1-pixel highlight down the groove's centre, 8 pixels shorter than the groove.
    g.fillRect (juce::Rectangle<float> (1.0f, groove.getHeight() - 8.0f).withCentre (groove.getCentre()));

    // One screw sits at each corner of the plate. The angle is increased before each use, so the
    // four slots get 1.0, 1.7, 2.4 and 3.1 radians.
    const float screwX[]{plate.getX() + 4.5f, plate.getRight() - 4.5f};
    const float screwY[]{plate.getY() + 5.5f, plate.getBottom() - 5.5f};
    float slotAngle = 0.3f;

    for (auto y : screwY)
        for (auto x : screwX)
            PanelParts::drawScrew (g, {x, y}, 3.4f, slotAngle += 0.7f);
}

// One dot per scale row, centred at dotX. The first and last rows (values 1 and 0) get larger
// white dots; the middle rows get small dimmed ones.
void paintFaderScale (juce::Graphics& g, float dotX)
{
    for (auto row : scaleRows)
    {
        const bool isEnd = row == scaleRows[0] || row == scaleRows[4];
        const auto size = isEnd ? 4.2f : 2.4f;
        g.setColour (isEnd ? juce::Colours::white : ink.withAlpha (0.55f));
        g.fillEllipse (juce::Rectangle<float> (size, size).withCentre ({dotX, row}));
    }
}

// Draws a 1.6-pixel vertical bar at x, with ticks reaching 5 pixels left at both ends. The legend
// is rotated a quarter turn anticlockwise, so it reads upwards, and centred 10 pixels right of the
// bar.
void paintSpeakerBracket (juce::Graphics& g, float x)
{
    g.setColour (juce::Colours::white);
    g.fillRect (x, bracketTop, 1.6f, bracketBottom - bracketTop);
    g.fillRect (x - 5.0f, bracketTop, 6.6f, 1.6f);
    g.fillRect (x - 5.0f, bracketBottom - 1.6f, 6.6f, 1.6f);

    // The saved state is restored when the function returns, undoing the rotation. The bar was
    // drawn before the rotation and is unaffected by it.
    juce::Graphics::ScopedSaveState state (g);
    const auto centre = juce::Point<float> (x + 10.0f, (bracketTop + bracketBottom) * 0.5f);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
    PanelParts::drawLegend (g, "mobile speakers",
                            juce::Rectangle<float> (bracketBottom - bracketTop, 12.0f).withCentre (centre),
                            PanelParts::panelFont (10.5f), juce::Justification::centred, ink);
}

// The window is 62 by 246, centred at (219, 320), so it runs from y 197 to 443. Its corner radius
// of 31 is half its width, which gives fully round ends.
void paintValve (juce::Graphics& g)
{
    constexpr float centreX = 219.0f;
    const auto window = juce::Rectangle<float> (62.0f, 246.0f).withCentre ({centreX, 320.0f});

    // The window in the panel through which the valve is seen, lit by it.
    PanelParts::drawRecess (g, window, 31.0f, juce::Colour (0xFF0A0807));
    {
        juce::Graphics::ScopedSaveState state (g);
        juce::Path windowShape;
        windowShape.addRoundedRectangle (window, 31.0f);
        g.reduceClipRegion (windowShape);
        // Clipped to the window's rounded shape, so the orange glow lights only the inside of the
        // window.
        PanelParts::drawGlow (g, {centreX, 330.0f}, 110.0f, juce::Colour (0x66FF7A1A));
    }
    g.setColour (juce::Colour (0xFF8A6A3A));
    // A thin brass rim 1 pixel outside the recess.
    g.drawRoundedRectangle (window.expanded (1.0f), 32.0f, 1.6f);

    // Socket and base.
    const auto base = juce::Rectangle<float> (40.0f, 26.0f).withCentre ({centreX, 418.0f});
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF4A3020), base.getX(), 0.0f, juce::Colour (0xFF140C07),
                                             base.getRight(), 0.0f, false));
    g.fillRoundedRectangle (base, 4.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFE2C27E), base.getX(), 0.0f, juce::Colour (0xFF6E5226),
                                             base.getRight(), 0.0f, false));
    // A 4-pixel brass band across the top of the base.
    g.fillRect (base.withHeight (4.0f));

    // Glass envelope.
    const auto glass = juce::Rectangle<float> (40.0f, 188.0f).withCentre ({centreX, 312.0f});
    juce::Path envelope;
    // The glass is 40 by 188 at (219, 312), so it runs from y 218 to 406. Only the two top corners
    // are rounded, with radius 20, half the width, which makes a domed top. The flat bottom meets
    // the base, whose top is at 405.
    envelope.addRoundedRectangle (glass.getX(), glass.getY(), glass.getWidth(), glass.getHeight(), 20.0f, 20.0f, true,
                                  true, false, false);

    g.setColour (juce::Colour (0x22FFE8D0));
    g.fillPath (envelope);

    // Getter flash: the silvered dome at the top.
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (envelope);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xEEB9BBC0), glass.getX(), glass.getY(),
                                                 juce::Colour (0x883A3B40), glass.getX(), glass.getY() + 30.0f, false));
        // 28 rows of silvering, clipped to the envelope so they follow the dome.
        g.fillRect (glass.withHeight (28.0f));
    }

    // Anode plates with the glowing cathode between them.
    const auto cathode = juce::Rectangle<float> (4.0f, 96.0f).withCentre ({centreX, 322.0f});
    // The glow is drawn before the plates, so the plates cover part of it.
    PanelParts::drawGlow (g, cathode.getCentre(), 46.0f, juce::Colour (0xAAFF8C1A));

    for (auto side : {-1.0f, 1.0f})
    {
        // The plates are centred 9.5 either side of the axis, which puts their inner edges 4 from
        // it. The 4-pixel cathode spans 2 either side, leaving a 2-pixel gap on each side.
        const auto plate = juce::Rectangle<float> (11.0f, 104.0f).withCentre ({centreX + side * 9.5f, 322.0f});
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF6A6C70), plate.getX(), 0.0f,
                                                 juce::Colour (0xFF222326), plate.getRight(), 0.0f, false));
        g.fillRect (plate);
        g.setColour (juce::Colours::black.withAlpha (0.6f));

        // Dark slots every 12 pixels, starting 8 below the plate's top (y 270) and stopping 4
        // above its bottom (374): eight slots, from y 278 to 362.
        for (float y = plate.getY() + 8.0f; y < plate.getBottom() - 4.0f; y += 12.0f)
            g.fillRect (plate.getX() + 3.0f, y, plate.getWidth() - 6.0f, 2.0f);
    }

    // The gradient starts at the cathode's centre, so its left half takes the pale colour
    // throughout and the orange grows towards the right edge.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFF1C0), cathode.getCentreX(), 0.0f,
                                             juce::Colour (0xFFFF7A10), cathode.getRight(), 0.0f, false));
    g.fillRect (cathode);

    // The two bars at y 266 and 378 lie just beyond the plates' ends at 270 and 374.
    for (auto y : {266.0f, 378.0f})
    {
        g.setColour (juce::Colour (0x99E8E2D8));
        g.fillRect (juce::Rectangle<float> (34.0f, 3.0f).withCentre ({centreX, y}));
    }

    // Support wires down to the base.
    g.setColour (juce::Colour (0xFF8E8A84));
    // The wires stand 16 pixels either side of the axis, from y 262 down to 406, the glass's
    // bottom.
    for (auto x : {centreX - 16.0f, centreX + 16.0f})
        g.fillRect (x - 0.6f, 262.0f, 1.2f, 144.0f);

    // Reflections on the glass.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), glass.getX() + 6.0f, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), glass.getX() + 12.0f, 0.0f, false));
    // An 8-pixel strip along the glass's left side, 45% white at x + 6 and fading out by x + 12.
    g.fillRoundedRectangle (juce::Rectangle<float> (glass.getX() + 4.0f, glass.getY() + 14.0f, 8.0f, 150.0f), 4.0f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    g.strokePath (envelope, juce::PathStrokeType (1.2f));
    // A faint glow drawn last, over the tube's parts.
    PanelParts::drawGlow (g, {centreX, 322.0f}, 70.0f, juce::Colour (0x33FF9A30));
}

// The editor right-aligns the percentage in a 50 x 10 box (x 105 or 286, y 490) and fits "100 %"
// to its width, with the line centred on the box's middle: the panel leaves the same margin on
// every side of the widest reading.
void paintReadoutWindow (juce::Graphics& g, float readoutBoxX)
{
    // The recess is 64 by 24, starting 7 left of and 7 above the 50-by-10 box. That leaves 7
    // pixels on each side: 64 - 50 - 7 on the right, and 483 to 507 against the box's 490 to 500.
    PanelParts::drawRecess (g, juce::Rectangle<float> (readoutBoxX - 7.0f, 483.0f, 64.0f, 24.0f), 4.0f,
                            juce::Colour (0xFF0C0B0E));
}

// The shadow is drawn in its own short-lived Graphics context, closed before the brass texture is
// painted into the image. A new context then adds the bevels, the lettering and the screws.
void paintNameplate (juce::Image& image)
{
    // The plate is rounded to whole pixels, which is the rectangle type the texture helper takes.
    const auto plate = nameplateBox.toNearestInt();

    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRoundedRectangle (nameplateBox.expanded (2.0f).translated (0.0f, 2.0f), 5.0f);
    }

    Textures::paintBrushedBrass (image, plate, 41);

    juce::Graphics g (image);

    // Bevelled edges of the plate.
    g.setColour (juce::Colour (0xAAFFF3C8));
    // The top and left edges are light and the bottom and right edges dark, matching the top-left
    // light used across the panel.
    g.fillRect (nameplateBox.getX(), nameplateBox.getY(), nameplateBox.getWidth(), 1.0f);
    g.fillRect (nameplateBox.getX(), nameplateBox.getY(), 1.0f, nameplateBox.getHeight());
    g.setColour (juce::Colour (0xAA3A2808));
    g.fillRect (nameplateBox.getX(), nameplateBox.getBottom() - 1.0f, nameplateBox.getWidth(), 1.0f);
    g.fillRect (nameplateBox.getRight() - 1.0f, nameplateBox.getY(), 1.0f, nameplateBox.getHeight());
    g.setColour (juce::Colour (0x553A2808));
    g.drawRect (nameplateBox.reduced (4.0f), 0.8f);

    const auto groove = juce::Colour (0xFF3B2A10), lip = juce::Colour (0xAAFFF6D8);
    // The name sits in 32 rows starting 7 below the plate's top. The subtitle sits in 12 rows
    // starting 38 below it.
    PanelParts::drawEngraved (g, "TARNOVELL", nameplateBox.withTrimmedTop (7.0f).withHeight (32.0f),
                              PanelParts::nameplateFont (30.0f).withExtraKerningFactor (0.12f),
                              juce::Justification::centred, groove, lip);
    PanelParts::drawEngraved (g, "valve low-end enhancer", nameplateBox.withTrimmedTop (38.0f).withHeight (12.0f),
                              PanelParts::panelFont (10.0f).withExtraKerningFactor (0.08f),
                              juce::Justification::centred, groove, lip);

    // One screw sits 9 pixels in from each corner. The slot angle is worked out from the position,
    // so each screw is turned differently.
    for (auto x : {nameplateBox.getX() + 9.0f, nameplateBox.getRight() - 9.0f})
        for (auto y : {nameplateBox.getY() + 9.0f, nameplateBox.getBottom() - 9.0f})
            PanelParts::drawScrew (g, {x, y}, 3.6f, x * 0.07f + y * 0.03f);
}
} // namespace

// The image is cleared (the final true) before the frame textures fill it. Everything between the
// frame and the nameplate shares one Graphics context, closed before paintNameplate writes texture
// into the image.
juce::Image paintBackgroundArtwork()
{
    juce::Image image (juce::Image::RGB, width, height, true);
    paintFrame (image);

    {
        juce::Graphics g (image);
        paintTopStrip (g);
        paintSwitchSurround (g, bottomSwitchBox);
        paintSwitchSurround (g, warmSwitchBox);
        paintFaderSlot (g, bottomFaderBox, bottomViolet);
        paintFaderSlot (g, warmFaderBox, warmOrange);
        // The scale dots stand 6 pixels left of each fader box.
        paintFaderScale (g, bottomFaderBox.getX() - 6.0f);
        paintFaderScale (g, warmFaderBox.getX() - 6.0f);
        // Only the Warm fader gets the bracket, 6 pixels right of its box.
        paintSpeakerBracket (g, warmFaderBox.getRight() + 6.0f);
        paintValve (g);

        const auto legendFont = PanelParts::panelFont (13.0f, true).withExtraKerningFactor (0.06f);
        // Both legends sit at y 470, 3 pixels below the slot plate's bottom at 467.
        PanelParts::drawLegend (g, "bottom", {bottomFaderBox.getX(), 470.0f, bottomFaderBox.getWidth(), 13.0f},
                                legendFont, juce::Justification::centred, ink);
        PanelParts::drawLegend (g, "warm", {warmFaderBox.getX(), 470.0f, warmFaderBox.getWidth(), 13.0f}, legendFont,
                                juce::Justification::centred, ink);
        // These x positions match the editor's two percentage boxes given in paintReadoutWindow's
        // comment.
        paintReadoutWindow (g, 105.0f);
        paintReadoutWindow (g, 286.0f);
    }

    paintNameplate (image);
    // Grain is added last, so it also covers the nameplate.
    Textures::addGrain (image, image.getBounds(), 0.018f, 51);
    return image;
}
