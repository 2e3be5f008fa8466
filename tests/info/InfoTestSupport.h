#pragma once

#include "editor/TarnovellAudioProcessorEditor.h"
#include "info/ProductInfoEnvironment.h"
#include "processor/TarnovellAudioProcessor.h"

#include <vector>

namespace InfoTestSupport
{
// A display language, an update address and the certificate authorities that vouch for it chosen by
// the test; browser launches are recorded instead of opening a browser.
struct TestEnvironment : public ProductInfoEnvironment
{
    juce::String language = "en-US";
    juce::URL endpoint;
    juce::File authorities;
    mutable std::vector<juce::URL> pagesOpened;

    juce::String displayLanguage() const override { return language; }
    juce::URL updateEndpoint() const override { return endpoint; }
    juce::File certificateAuthorities() const override { return authorities; }
    void openInBrowser (const juce::URL& page) const override { pagesOpened.push_back (page); }
};

// Puts back the framework's own default typeface, which editors change process-wide.
struct RestoresDefaultTypeface
{
    ~RestoresDefaultTypeface();
};

// The face the default look-and-feel draws default sans-serif text with.
juce::Typeface::Ptr defaultSansSerifTypeface();

// True when the face has a glyph of its own for every character (no missing-glyph box).
bool hasGlyphsFor (juce::Typeface&, const juce::String& text);

// An editor in a window of its own on the (virtual) screen, so that it counts as showing.
struct ShownEditor
{
    explicit ShownEditor (TarnovellAudioProcessor&);
    ~ShownEditor();

    TarnovellAudioProcessorEditor editor;
};

// Runs the message loop until every started version check has finished.
bool waitForVersionChecks (int timeoutMs);

juce::Button& badgeOf (juce::Component& editor);
juce::Button& nameplateOf (juce::Component& editor);

// Clicks as the framework reports them: asynchronously, through the message loop.
void click (juce::Button&);

// The alert windows currently visible, oldest first.
std::vector<juce::AlertWindow*> visibleAlertWindows();

// What a window shows: its message and its buttons' texts in their order on screen.
juce::String messageOf (juce::AlertWindow&);
juce::StringArray buttonTextsOf (juce::AlertWindow&);
juce::Button& buttonNamed (juce::AlertWindow&, const juce::String& text);

// The Escape key as the framework delivers it to the focused window.
void pressEscape (juce::AlertWindow&);
} // namespace InfoTestSupport
