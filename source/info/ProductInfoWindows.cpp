// The editor's information windows: the about window and the update prompt, both modal alert
// windows of the default look-and-feel that the editor owns and keeps (hidden) after use.

#include "editor/TarnovellAudioProcessorEditor.h"

#include "info/ProductInfoEnvironment.h"
#include "info/ProductInfoSettings.h"
#include "info/ProductInfoTexts.h"

namespace
{
constexpr int okResult = 1;
constexpr int openPageResult = 1;
constexpr int laterResult = 2;
} // namespace

void TarnovellAudioProcessorEditor::showProductInfo()
{
    const auto language = ProductInfoEnvironment::current().displayLanguage();
    const auto about = aboutTextsFor (language);

    if (newVersionAvailable)
        showUpdatePrompt (about.title, about.text, language);
    else
        showAboutWindow (about.title, about.text);
}

void TarnovellAudioProcessorEditor::showAboutWindow (const juce::String& aboutTitle, const juce::String& aboutText)
{
    aboutWindow =
        std::make_unique<juce::AlertWindow> (aboutTitle, aboutText, juce::MessageBoxIconType::NoIcon, nullptr);
    aboutWindow->addButton ("  OK  ", okResult);

    // The window may report its end after the host has closed this editor; then nothing is left
    // to do.
    aboutWindow->enterModalState (
        true,
        juce::ModalCallbackFunction::create (
            [editor = juce::Component::SafePointer<TarnovellAudioProcessorEditor> (this)] (int result)
            {
                if (editor != nullptr)
                    editor->onAboutWindowClosed (result);
            }),
        false);
    aboutWindow->grabKeyboardFocus();
}

void TarnovellAudioProcessorEditor::onAboutWindowClosed (int result)
{
    // OK, Return and Escape all just hide the window.
    if (aboutWindow != nullptr)
    {
        aboutWindow->exitModalState (result);
        aboutWindow->setVisible (false);
    }
}

void TarnovellAudioProcessorEditor::showUpdatePrompt (const juce::String& aboutTitle, const juce::String& aboutText,
                                                      const juce::String& displayLanguage)
{
    const auto texts = updatePromptTextsFor (displayLanguage);

    updatePrompt = std::make_unique<juce::AlertWindow> (texts.title, texts.message,
                                                        juce::MessageBoxIconType::WarningIcon, nullptr);
    updatePrompt->addButton (texts.openPageButton, openPageResult);
    updatePrompt->addButton (texts.laterButton, laterResult);

    updatePrompt->enterModalState (true,
                                   juce::ModalCallbackFunction::create (
                                       [editor = juce::Component::SafePointer<TarnovellAudioProcessorEditor> (this),
                                        aboutTitle, aboutText] (int result)
                                       {
                                           if (editor != nullptr)
                                               editor->onUpdatePromptClosed (result, aboutTitle, aboutText);
                                       }),
                                   false);
    updatePrompt->grabKeyboardFocus();
}

void TarnovellAudioProcessorEditor::onUpdatePromptClosed (int result, const juce::String& aboutTitle,
                                                          const juce::String& aboutText)
{
    if (updatePrompt != nullptr)
    {
        updatePrompt->exitModalState (result);
        updatePrompt->setVisible (false);
    }

    // The notice stays: every later click offers the page again.
    if (result == openPageResult)
        ProductInfoEnvironment::current().openInBrowser (juce::URL (ProductInfoSettings::homePageUrl));
    else
        showAboutWindow (aboutTitle, aboutText);
}
