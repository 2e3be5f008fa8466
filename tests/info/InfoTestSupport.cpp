/*
 * Provides helpers that let tests reach a shown editor and its alert windows the way a user would.
 * Components are found by a dynamic_cast over direct children or top-level windows, and lookups
 * that must succeed throw when nothing matches. click and pressEscape act first and then run the
 * message loop for 30 ms, so asynchronous results are in place before the test inspects the
 * windows. waitForVersionChecks pumps messages until no version-check worker is running.
 */
#include "InfoTestSupport.h"

#include "editor/EditorTestSupport.h"
#include "info/VersionCheckWorkers.h"

#include <algorithm>

namespace InfoTestSupport
{
RestoresDefaultTypeface::~RestoresDefaultTypeface()
{
    // An empty name makes the look-and-feel fall back to the framework's own default sans-serif
    // face.
    juce::Desktop::getInstance().getDefaultLookAndFeel().setDefaultSansSerifTypefaceName ({});
}

juce::Typeface::Ptr defaultSansSerifTypeface()
{
    // The probe asks the look-and-feel which face it would resolve for the default sans-serif
    // name.
    const juce::Font probe (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain);
    return juce::Desktop::getInstance().getDefaultLookAndFeel().getTypefaceForFont (probe);
}

bool hasGlyphsFor (juce::Typeface& typeface, const juce::String& text)
{
    // A face without a character draws its missing-glyph shape (a box) for it: the same outline a
    // code point no font has gets.
    auto outlineOf = [&typeface] (juce::juce_wchar character)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
        juce::Path outline;

        if (!glyphs.isEmpty())
            typeface.getOutlineForGlyph (glyphs.getFirst(), outline);

        return outline;
    };

    // This code point's outline serves as the reference shape for a character the face lacks.
    const auto missingGlyph = outlineOf (0x10FFFD);

    for (auto character : text)
    {
        const auto outline = outlineOf (character);

        // An empty outline also counts as missing, so any character drawn with no outline, such as
        // a space, makes the result false.
        if (outline.isEmpty() || outline == missingGlyph)
            return false;
    }

    return true;
}

ShownEditor::ShownEditor (TarnovellAudioProcessor& processor) : editor (processor)
{
    // A desktop window with a title bar gives the editor a peer, which it needs to count as
    // showing.
    editor.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor.setVisible (true);
}

ShownEditor::~ShownEditor() { editor.removeFromDesktop(); }

bool waitForVersionChecks (int timeoutMs)
{
    return EditorTestSupport::pumpMessagesUntil ([] { return VersionCheckWorkers::running() == 0; }, timeoutMs);
}

namespace
{
juce::Button& imageButtonOf (juce::Component& editor, bool wantNameplate)
{
    // The nameplate is the image button named "logo", and the badge is the first image button with
    // any other name. Only direct children of the editor are searched.
    for (auto* child : editor.getChildren())
        if (auto* button = dynamic_cast<juce::ImageButton*> (child))
            if ((button->getName() == "logo") == wantNameplate)
                return *button;

    throw std::runtime_error ("no such button");
}
} // namespace

juce::Button& badgeOf (juce::Component& editor) { return imageButtonOf (editor, false); }

juce::Button& nameplateOf (juce::Component& editor) { return imageButtonOf (editor, true); }

void click (juce::Button& button)
{
    // triggerClick delivers the click through the message loop, so the messages are pumped for the
    // handler to run.
    button.triggerClick();
    EditorTestSupport::pumpMessagesFor (30);
}

std::vector<juce::AlertWindow*> visibleAlertWindows()
{
    std::vector<juce::AlertWindow*> windows;

    // The order follows the framework's top-level window indices.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (alert->isVisible())
                windows.push_back (alert);

    return windows;
}

juce::String messageOf (juce::AlertWindow& window)
{
    // The window keeps "title. message" in a label for accessibility, beside drawing the message.
    const auto prefix = window.getName() + ". ";

    // The first Label is used. If its text lacks the "title. " prefix, it is tagged so that a
    // mismatch shows plainly in the failing expectation.
    for (auto* child : window.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText().startsWith (prefix) ? label->getText().substring (prefix.length())
                                                        : "(label without the title) " + label->getText();

    return {};
}

juce::StringArray buttonTextsOf (juce::AlertWindow& window)
{
    std::vector<juce::Button*> buttons;

    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (button);

    // Sorting by x puts the texts in left-to-right screen order, regardless of the order of the
    // children.
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    juce::StringArray texts;

    for (auto* button : buttons)
        texts.add (button->getButtonText());

    return texts;
}

juce::Button& buttonNamed (juce::AlertWindow& window, const juce::String& text)
{
    // Matching is exact, padding included, so the OK button must be named "  OK  ".
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == text)
            return *button;

    throw std::runtime_error ("no button " + text.toStdString());
}

void pressEscape (juce::AlertWindow& window)
{
    // Without a peer the key is not delivered, and only the message pump runs.
    if (auto* peer = window.getPeer())
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));

    EditorTestSupport::pumpMessagesFor (30);
}
} // namespace InfoTestSupport
