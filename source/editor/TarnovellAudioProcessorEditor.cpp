#include "editor/TarnovellAudioProcessorEditor.h"

#include "editor/EditorLayout.h"
#include "editor/EmbeddedImages.h"
#include "info/LanguageTypeface.h"
#include "info/ProductInfoEnvironment.h"
#include "processor/TarnovellAudioProcessor.h"

namespace
{
constexpr int editorWidth = EditorLayout::width;
constexpr int editorHeight = EditorLayout::height;
constexpr int refreshIntervalMs = 50;

// A vertical drag of this many pixels covers the whole range.
constexpr int faderDragPixelsForFullRange = 300;

const juce::Rectangle<float> bottomReadoutBox{105.0f, 490.0f, 50.0f, 10.0f};
const juce::Rectangle<float> warmReadoutBox{286.0f, 490.0f, 50.0f, 10.0f};
const juce::Colour readoutColour{0xFFF5F5F5};
constexpr float readoutFontHeight = 20.0f;

// Narrower than this, the line would rather shrink than become hard to read.
constexpr float readoutMinimumHorizontalScale = 0.7f;

// Shows only when the background cannot be decoded.
const juce::Colour missingArtworkGrey{0xFF555555};

// Parameter names are limited like a host limits them, then compared exactly.
constexpr int parameterNameLength = 100;

template <typename ParameterType>
ParameterType* findParameterNamed (const juce::AudioProcessor& processor, const juce::String& componentName)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (parameterNameLength) == componentName)
            return dynamic_cast<ParameterType*> (parameter);

    return nullptr;
}

// The stored value, not a rounded state: a switch automated to 0.7 reads as on.
bool isOn (const juce::AudioProcessorParameter& parameter) { return parameter.getValue() >= 0.5f; }
} // namespace

TarnovellAudioProcessorEditor::TarnovellAudioProcessorEditor (TarnovellAudioProcessor& ownerProcessor)
    : juce::AudioProcessorEditor (ownerProcessor), pluginProcessor (ownerProcessor)
{
    // Before any control exists, so that everything drawn with the default typeface can show the
    // display language's characters.
    applyLanguageTypeface();

    // The controls are created in the processor's parameter order, which fixes their order as children.
    for (auto* parameter : pluginProcessor.getParameters())
    {
        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        if (withId == nullptr)
            continue;

        const auto& identifier = withId->paramID;
        const auto name = parameter->getName (parameterNameLength);
        const bool isFloat = dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr;
        const bool isBool = dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr;

        if (isFloat && identifier == "tnBottom")
            addFader (bottomSlider, name, bottomSliderLookAndFeel);
        else if (isFloat && identifier == "tnWarm")
            addFader (warmSlider, name, warmSliderLookAndFeel);
        else if (isBool && identifier == "tnEnableBottom")
            addSwitch (enableBottomButton, name, enableBottomLookAndFeel);
        else if (isBool && identifier == "tnEnableWarm")
            addSwitch (enableWarmButton, name, enableWarmLookAndFeel);
    }

    addAndMakeVisible (notificationButton);
    notificationButton.setLookAndFeel (&notificationLookAndFeel);
    notificationButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    notificationButton.setToggleState (true, juce::dontSendNotification);
    notificationButton.addListener (this);
    notificationButton.setVisible (false);

    // Never shown (the look-and-feel draws the badge), but an image button paints only while it
    // holds a valid image. Threshold 0 makes the whole box clickable.
    const auto badgeImage = EmbeddedImages::bottomSwitchOnImage();
    notificationButton.setImages (false, false, true, badgeImage, 1.0f, juce::Colours::transparentBlack, badgeImage,
                                  1.0f, juce::Colours::transparentBlack, badgeImage, 1.0f,
                                  juce::Colours::transparentBlack, 0.0f);

    // No images and no look-and-feel: the nameplate of the background shows through.
    logoButton.setName ("logo");
    addAndMakeVisible (logoButton);
    logoButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    logoButton.addListener (this);

    setSize (editorWidth, editorHeight);

    for (auto* parameter : followedParameters())
        parameter->addListener (this);

    startTimer (refreshIntervalMs);

    startVersionCheck (versionCheckResult, ProductInfoEnvironment::current());
}

TarnovellAudioProcessorEditor::~TarnovellAudioProcessorEditor()
{
    // The framework holds a parameter's listener lock while it tells the listeners, so once this
    // returns no other thread is still inside parameterValueChanged.
    for (auto* parameter : followedParameters())
        parameter->removeListener (this);

    // No control may refer to a look-and-feel while it is destroyed.
    for (auto* control :
         {static_cast<juce::Component*> (enableBottomButton.get()),
          static_cast<juce::Component*> (enableWarmButton.get()), static_cast<juce::Component*> (bottomSlider.get()),
          static_cast<juce::Component*> (warmSlider.get()), static_cast<juce::Component*> (&notificationButton)})
        if (control != nullptr)
            control->setLookAndFeel (nullptr);

    aboutWindow.reset();
    updatePrompt.reset();
}

void TarnovellAudioProcessorEditor::addFader (std::unique_ptr<juce::Slider>& fader, const juce::String& parameterName,
                                              juce::LookAndFeel& controlLookAndFeel)
{
    fader = std::make_unique<juce::Slider>();
    fader->setName (parameterName);
    addAndMakeVisible (*fader);
    fader->setSliderStyle (juce::Slider::LinearVertical);
    fader->addListener (this);
    fader->setRange (0.0, 1.0, 0.001);
    fader->setMouseDragSensitivity (faderDragPixelsForFullRange);
    fader->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    fader->setDoubleClickReturnValue (true, 0.0);
    fader->setSliderSnapsToMousePosition (false);
    fader->setLookAndFeel (&controlLookAndFeel);
}

void TarnovellAudioProcessorEditor::addSwitch (std::unique_ptr<juce::ToggleButton>& toggle,
                                               const juce::String& parameterName, juce::LookAndFeel& controlLookAndFeel)
{
    toggle = std::make_unique<juce::ToggleButton>();
    toggle->setName (parameterName);
    addAndMakeVisible (*toggle);
    toggle->setToggleState (true, juce::dontSendNotification);
    toggle->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    toggle->addListener (this);
    toggle->setLookAndFeel (&controlLookAndFeel);
}

void TarnovellAudioProcessorEditor::resized()
{
    enableBottomButton->setBounds (EditorLayout::bottomSwitch);
    enableWarmButton->setBounds (EditorLayout::warmSwitch);
    logoButton.setBounds (EditorLayout::logo);
    bottomSlider->setBounds (EditorLayout::bottomFader);
    warmSlider->setBounds (EditorLayout::warmFader);
    notificationButton.setBounds (EditorLayout::notificationBadge);
}

void TarnovellAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.fillAll (missingArtworkGrey);
    g.setOpacity (1.0f);
    g.drawImage (EmbeddedImages::backgroundImage(), 0, 0, editorWidth, editorHeight, 0, 0, editorWidth, editorHeight);

    paintReadout (g, *bottomSlider, bottomReadoutBox);
    paintReadout (g, *warmSlider, warmReadoutBox);
}

void TarnovellAudioProcessorEditor::paintReadout (juce::Graphics& g, const juce::Slider& fader,
                                                  juce::Rectangle<float> box) const
{
    g.setFont (g.getCurrentFont().withHeight (readoutFontHeight));
    g.setColour (readoutColour);

    // "100 %" is a little wider than the box; plain text drawing would drop the glyphs that do not
    // fit and show "100", so the line is squeezed horizontally into the box instead.
    g.drawFittedText (juce::String (readoutPercent (fader)) + " %", box.toNearestInt(),
                      juce::Justification::centredRight, 1, readoutMinimumHorizontalScale);
}

// Each tick repaints only what changed: the faders and switches repaint themselves when their value
// changes, the badge when it shows or hides, and a readout's area when its number changes. An idle
// window therefore paints nothing, and a tick that finds nothing changed stops the timer where a
// change can wake it.
void TarnovellAudioProcessorEditor::timerCallback()
{
    if (!refreshEverything() && mayStopLooking())
        fallAsleep();
}

bool TarnovellAudioProcessorEditor::refreshEverything()
{
    bool changed = refreshControlsFromParameters();
    changed = repaintReadoutIfChanged (*bottomSlider, bottomReadoutBox, shownBottomPercent) || changed;
    changed = repaintReadoutIfChanged (*warmSlider, warmReadoutBox, shownWarmPercent) || changed;

    // The badge changes only while the editor shows. isShowing() asks the window server whether the
    // window is minimised, a round trip, so it is asked only when the badge would change.
    const bool badgeWanted = newVersionAvailable.load();

    if (badgeWanted != notificationButton.isVisible() && isShowing())
    {
        notificationButton.setVisible (badgeWanted);
        changed = true;
    }

    return changed;
}

// Only parameter changes wake the editor: it keeps looking while the version check may still set
// the badge, or while a wanted badge waits for the window to show.
bool TarnovellAudioProcessorEditor::mayStopLooking()
{
    return parameterChangeWake.isAvailable() && versionCheckResult->finished.load() &&
           newVersionAvailable.load() == notificationButton.isVisible();
}

void TarnovellAudioProcessorEditor::fallAsleep()
{
    stopTimer();
    asleep.store (true);

    // A change made between the last look and the line above found the editor awake and woke no one.
    if (refreshEverything())
        wakeUp();
}

// Message thread: from the wake-up a parameter change sent, or from a change found while falling asleep.
void TarnovellAudioProcessorEditor::wakeUp()
{
    asleep.store (false);
    refreshEverything();

    if (!isTimerRunning())
        startTimer (refreshIntervalMs);
}

void TarnovellAudioProcessorEditor::parameterValueChanged (int, float)
{
    if (asleep.exchange (false))
        parameterChangeWake.wake();
}

juce::Array<juce::AudioProcessorParameter*> TarnovellAudioProcessorEditor::followedParameters() const
{
    return {pluginProcessor.bottomParam, pluginProcessor.warmParam, pluginProcessor.enableBottomParam,
            pluginProcessor.enableWarmParam};
}

bool TarnovellAudioProcessorEditor::repaintReadoutIfChanged (const juce::Slider& fader, juce::Rectangle<float> box,
                                                             int& shownPercent)
{
    const auto percent = readoutPercent (fader);

    if (percent == shownPercent)
        return false;

    shownPercent = percent;

    // The text is twice as tall as its box and may spill past it on every side.
    repaint (box.expanded (readoutFontHeight).getSmallestIntegerContainer());
    return true;
}

// Truncated, not rounded: the fader's 0.29 reads 28.
int TarnovellAudioProcessorEditor::readoutPercent (const juce::Slider& fader)
{
    return static_cast<int> (fader.getValue() * 100.0);
}

bool TarnovellAudioProcessorEditor::refreshControlsFromParameters()
{
    const auto switchesBefore =
        std::make_pair (enableBottomButton->getToggleState(), enableWarmButton->getToggleState());
    const auto fadersBefore = std::make_pair (bottomSlider->getValue(), warmSlider->getValue());

    enableBottomButton->setToggleState (isOn (*pluginProcessor.enableBottomParam), juce::dontSendNotification);
    enableWarmButton->setToggleState (isOn (*pluginProcessor.enableWarmParam), juce::dontSendNotification);
    bottomSlider->setValue (static_cast<double> (pluginProcessor.bottomParam->get()), juce::dontSendNotification);
    warmSlider->setValue (static_cast<double> (pluginProcessor.warmParam->get()), juce::dontSendNotification);

    // Compared after the faders have put the values on their own grid.
    return switchesBefore !=
               std::make_pair (enableBottomButton->getToggleState(), enableWarmButton->getToggleState()) ||
           fadersBefore != std::make_pair (bottomSlider->getValue(), warmSlider->getValue());
}

juce::AudioParameterFloat* TarnovellAudioProcessorEditor::findParameterForSlider (const juce::Slider& fader) const
{
    return findParameterNamed<juce::AudioParameterFloat> (pluginProcessor, fader.getName());
}

juce::AudioParameterBool* TarnovellAudioProcessorEditor::findParameterForButton (const juce::Button& button) const
{
    return findParameterNamed<juce::AudioParameterBool> (pluginProcessor, button.getName());
}

// A double-click arrives after the second press's release, as a drag of its own, so gestures
// never nest.
void TarnovellAudioProcessorEditor::sliderDragStarted (juce::Slider* fader)
{
    if (auto* parameter = findParameterForSlider (*fader))
        parameter->beginChangeGesture();
}

void TarnovellAudioProcessorEditor::sliderDragEnded (juce::Slider* fader)
{
    if (auto* parameter = findParameterForSlider (*fader))
        parameter->endChangeGesture();
}

void TarnovellAudioProcessorEditor::sliderValueChanged (juce::Slider* fader)
{
    auto* parameter = findParameterForSlider (*fader);

    if (parameter == nullptr || (fader != bottomSlider.get() && fader != warmSlider.get()))
        return;

    const auto value = static_cast<float> (fader->getValue());
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void TarnovellAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &logoButton || button == &notificationButton)
        showProductInfo();
    else if (button == enableBottomButton.get() || button == enableWarmButton.get())
        writeSwitchToParameter (*button);
}

void TarnovellAudioProcessorEditor::writeSwitchToParameter (juce::Button& button)
{
    auto* parameter = findParameterForButton (button);

    if (parameter == nullptr)
        return;

    // The button has already flipped its state when the click is reported.
    const bool shouldBeOn = button.getToggleState();

    parameter->beginChangeGesture();

    if (shouldBeOn != isOn (*parameter))
        parameter->setValueNotifyingHost (shouldBeOn ? 1.0f : 0.0f);

    parameter->endChangeGesture();
}
