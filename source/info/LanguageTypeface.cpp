#include "info/LanguageTypeface.h"

#include "info/DisplayLanguage.h"
#include "info/ProductInfoEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Faces of Debian's font packages with the script's glyphs, best first. The framework reads single
// font files only, not collections (.ttc), so the collection-only Noto CJK faces never show up.
// The Japanese faces also carry the common Han characters: a last resort for Chinese.
const char* const japaneseFaces[]{"IPAGothic", "IPAPGothic", "TakaoGothic", "VL Gothic", "Droid Sans Fallback"};
const char* const chineseFaces[]{"Droid Sans Fallback", "AR PL SungtiL GB", "AR PL KaitiM GB", "IPAGothic"};
} // namespace

juce::String typefaceNameForLanguage (const juce::String& displayLanguage)
{
    if (isChinese (displayLanguage))
        return "Microsoft YaHei UI";

    if (isJapanese (displayLanguage))
        return "Meiryo UI";

    return {};
}

juce::String installedTypefaceForLanguage (const juce::String& displayLanguage,
                                           const juce::StringArray& installedFamilies)
{
    const auto named = typefaceNameForLanguage (displayLanguage);

    if (named.isEmpty() || installedFamilies.contains (named))
        return named;

    auto firstInstalled = [&installedFamilies] (const auto& candidates)
    {
        for (auto* face : candidates)
            if (installedFamilies.contains (face))
                return juce::String (face);

        return juce::String();
    };

    return isChinese (displayLanguage) ? firstInstalled (chineseFaces) : firstInstalled (japaneseFaces);
}

void applyLanguageTypeface()
{
    const auto language = ProductInfoEnvironment::current().displayLanguage();

#if JUCE_WINDOWS
    // Both faces ship with the system there, and it draws missing glyphs from other faces itself.
    const auto face = typefaceNameForLanguage (language);
#else
    const auto face = typefaceNameForLanguage (language).isEmpty()
                          ? juce::String()
                          : installedTypefaceForLanguage (language, juce::Font::findAllTypefaceNames());
#endif

    if (face.isNotEmpty())
        juce::Desktop::getInstance().getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (face);
}
