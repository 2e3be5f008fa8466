/*
 * Paints the faders and enable switches with embedded pictures, and the notification badge with
 * plain shapes, each inside the control's own graphics context at fixed positions. The two fader
 * classes share drawFaderCap and the two switch classes share drawSwitchKnob. They differ only in
 * which picture they fetch, and every override ignores the bounds it is passed.
 */
#include "editor/CustomLookAndFeel.h"

#include "editor/EmbeddedImages.h"

namespace
{
// The cap travels over a shortened stretch of the track so that its index line sits on the scale
// dots at 0 and 1. Kept in single precision and truncated, as the artwork was laid out with it.
int capTopEdge (float sliderPos, float maxSliderPos, float thumbRadius, int capHeight)
{
    // capHeight / 2 is integer division done before the conversion, so a 41-pixel cap counts as
    // 20.
    const float shortenedTravel = maxSliderPos - static_cast<float> (capHeight / 2) - thumbRadius;
    const float fullTravel = thumbRadius + maxSliderPos;
    // With maxSliderPos 300, thumbRadius 10 and a 40-pixel cap, the cap travels 270 of 310 pixels,
    // so sliderPos 150 gives 150 × 0.871 − 10 = 120.6, drawn at 120.
    float top = shortenedTravel / fullTravel;
    top = top * sliderPos;
    top = top - thumbRadius;
    // The cast truncates toward zero. A small sliderPos gives a negative top, so 5 gives −5.65 and
    // then −5, and the cap starts above the control's edge.
    return static_cast<int> (top);
}

void drawFaderCap (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::Image& cap, float sliderPos,
                   float maxSliderPos, juce::Slider& slider)
{
    // Low quality keeps the bitmap's pixels hard-edged if the context draws it scaled.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto thumbRadius = static_cast<float> (lookAndFeel.getSliderThumbRadius (slider));
    const auto top = capTopEdge (sliderPos, maxSliderPos, thumbRadius, cap.getHeight());
    // x is always 0, so only the vertical place follows the value.
    g.drawImageAt (cap, 0, top);
}

void drawSwitchKnob (juce::Graphics& g, const juce::Image& knob)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageAt (knob, 0, 0);
}
} // namespace

void CustomLookAndFeel_BottomSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float,
                                                       float maxSliderPos, juce::Slider::SliderStyle,
                                                       juce::Slider& slider)
{
    drawFaderCap (*this, g, EmbeddedImages::bottomCapImage(), sliderPos, maxSliderPos, slider);
}

void CustomLookAndFeel_WarmSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float,
                                                     float maxSliderPos, juce::Slider::SliderStyle,
                                                     juce::Slider& slider)
{
    drawFaderCap (*this, g, EmbeddedImages::warmCapImage(), sliderPos, maxSliderPos, slider);
}

void CustomLookAndFeel_EnableBottomBtn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                                     bool ticked, bool, bool, bool)
{
    drawSwitchKnob (g, ticked ? EmbeddedImages::bottomSwitchOnImage() : EmbeddedImages::bottomSwitchOffImage());
}

void CustomLookAndFeel_EnableWarmBtn::drawTickBox (juce::Graphics& g, juce::Component&, float, float, float, float,
                                                   bool ticked, bool, bool, bool)
{
    drawSwitchKnob (g, ticked ? EmbeddedImages::warmSwitchOnImage() : EmbeddedImages::warmSwitchOffImage());
}

void CustomLookAndFeel_NoticationBtn::drawImageButton (juce::Graphics& g, juce::Image*, int, int, int, int,
                                                       const juce::Colour&, float, juce::ImageButton&)
{
    // The image, overlay colour and opacity passed in are ignored, and the badge is built entirely
    // from the shapes below.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    g.setColour (juce::Colour (0xFFFF0000));
    // The disc fills a 24 by 24 box. The bar spans y 4 to 14 and the dot y 17 to 21, both 4 wide
    // from x 10, so the mark is centred on x 12.
    g.fillEllipse (0.0f, 0.0f, 24.0f, 24.0f);

    juce::Path exclamationMark;
    exclamationMark.addRectangle (10.0f, 4.0f, 4.0f, 10.0f);
    exclamationMark.addRectangle (10.0f, 17.0f, 4.0f, 4.0f);
    g.setColour (juce::Colour (0xFFFFFFFF));
    g.fillPath (exclamationMark);
}
