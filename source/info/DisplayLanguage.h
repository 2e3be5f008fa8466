#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The user's display language, as a language tag such as "ja-JP" or "en-US", and the rule every
// text of the information windows follows.

// Japanese texts exactly when the tag begins with "ja" (case-sensitive).
bool isJapanese (const juce::String& displayLanguage);

// Chinese typeface exactly when the tag begins with "zh" (case-sensitive).
bool isChinese (const juce::String& displayLanguage);

// "ja_JP.UTF-8" or "ja_JP@euro" becomes "ja-JP"; "C" and "POSIX" (with or without an encoding)
// become "en", as the framework answers when the system cannot tell.
juce::String languageTagFromLocaleName (const juce::String& localeName);

// The tag a Linux desktop's messages follow, in gettext's order: LC_ALL, LC_MESSAGES, LANG pick the
// locale; unless that is C or POSIX, LANGUAGE's first entry overrides it. `readVariable` returns the
// value of an environment variable, empty when it is unset.
juce::String languageTagFromLocaleVariables (const std::function<juce::String (const char*)>& readVariable);

// The display language of this system. On Linux the framework builds it from glibc's locale names
// ("Japanese-Japan"), which no language rule recognises, so the tag comes from the locale instead.
juce::String systemDisplayLanguage();
