/*
 * Declares one look-and-feel subclass for each kind of control: two for the faders, two for the
 * enable switches and one for the notification badge. The base adds nothing to LookAndFeel_V4, so
 * every drawing call not overridden here stays standard. The editor attaches each instance to its
 * own control and detaches it before the instance is destroyed.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The controls are bitmaps: each struct below changes one drawing operation of the standard
// look-and-feel and keeps no state, fetching its images from the image cache on every paint.
struct CustomLookAndFeel : public juce::LookAndFeel_V4
{
};

struct CustomLookAndFeel_BottomSlider : public CustomLookAndFeel
{
    // Only sliderPos and maxSliderPos are used, and the bounds, minSliderPos and style are
    // ignored.
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

struct CustomLookAndFeel_WarmSlider : public CustomLookAndFeel
{
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

struct CustomLookAndFeel_EnableBottomBtn : public CustomLookAndFeel
{
    // Only ticked is used, so the switch looks the same when disabled, hovered or held down.
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

struct CustomLookAndFeel_EnableWarmBtn : public CustomLookAndFeel
{
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};

struct CustomLookAndFeel_NoticationBtn : public CustomLookAndFeel
{
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;
};
