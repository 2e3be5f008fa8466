#pragma once

#include <juce_core/juce_core.h>

// The words of the about window and the update prompt, in English or, by the language rule, in
// Japanese. Built afresh for every click.

struct AboutTexts
{
    juce::String title;

    // Version line, a blank line, the four credit lines and a blank line, each ended by LF.
    juce::String text;
};

struct UpdatePromptTexts
{
    juce::String title;
    juce::String message;
    juce::String openPageButton;
    juce::String laterButton;
};

AboutTexts aboutTextsFor (const juce::String& displayLanguage);
UpdatePromptTexts updatePromptTextsFor (const juce::String& displayLanguage);
