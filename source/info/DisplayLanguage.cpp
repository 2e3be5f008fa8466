/*
 * Turns locale names, and on Linux and BSD gettext's environment variables read through getenv,
 * into language tags, and tests tags for Japanese and Chinese; other systems take the tag from the
 * framework directly. Both localeBaseName and isCLocale strip the codeset and modifier first, so
 * every comparison sees only language and territory.
 */
#include "info/DisplayLanguage.h"

#include <cstdlib>

namespace
{
// language[_territory][.codeset][@modifier] without codeset and modifier.
juce::String localeBaseName (const juce::String& localeName)
{
    // For "de_DE.UTF-8@euro" the first cut gives "de_DE.UTF-8" and the second "de_DE"; trim then
    // drops surrounding whitespace.
    return localeName.upToFirstOccurrenceOf ("@", false, false).upToFirstOccurrenceOf (".", false, false).trim();
}

bool isCLocale (const juce::String& localeName)
{
    const auto base = localeBaseName (localeName);
    // An empty name counts as C too, so an unset locale ends up as "en".
    return base.isEmpty() || base == "C" || base == "POSIX";
}
} // namespace

bool isJapanese (const juce::String& displayLanguage) { return displayLanguage.startsWith ("ja"); }

bool isChinese (const juce::String& displayLanguage) { return displayLanguage.startsWith ("zh"); }

juce::String languageTagFromLocaleName (const juce::String& localeName)
{
    if (isCLocale (localeName))
        return "en";

    return localeBaseName (localeName).replaceCharacter ('_', '-');
}

juce::String languageTagFromLocaleVariables (const std::function<juce::String (const char*)>& readVariable)
{
    juce::String locale;

    // The first non-empty variable wins; when all three are empty, locale stays empty and is
    // treated as C below.
    for (auto* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = readVariable (variable);

        if (locale.isNotEmpty())
            break;
    }

    // gettext ignores LANGUAGE while messages are in the C locale.
    if (isCLocale (locale))
        return languageTagFromLocaleName (locale);

    // Only the entry before the first colon counts, so "ja:en" gives "ja"; an empty LANGUAGE falls
    // back to the locale.
    const auto firstPreferred = readVariable ("LANGUAGE").upToFirstOccurrenceOf (":", false, false);

    return languageTagFromLocaleName (firstPreferred.isNotEmpty() ? firstPreferred : locale);
}

juce::String systemDisplayLanguage()
{
#if JUCE_LINUX || JUCE_BSD
    return languageTagFromLocaleVariables (
        [] (const char* name)
        {
            // An unset variable becomes an empty string, which the loop above treats as absent.
            const auto* value = std::getenv (name);
            return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
        });
#else
    return juce::SystemStats::getDisplayLanguage();
#endif
}
