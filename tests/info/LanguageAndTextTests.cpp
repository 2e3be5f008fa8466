// The language rule, the typeface it picks and the exact texts of the about window, seen through
// the real editor and its real windows.

#include "InfoTestSupport.h"

#include "editor/EditorTestSupport.h"
#include "info/DisplayLanguage.h"
#include "info/LanguageTypeface.h"
#include "info/ProductInfoSettings.h"
#include "info/ProductInfoTexts.h"

#include <gtest/gtest.h>

#include <map>

using namespace InfoTestSupport;

namespace
{
// Compared byte for byte through bytesOf, so any change in spacing, such as the two spaces after
// the UI Design label, or a missing trailing blank line fails both the window test and AboutTexts.
const std::string englishAboutText = "Version:1.0.0\n"
                                     "\n"
                                     "Sound design : Jonas Velor\n"
                                     "UI Design :  Mika Arai\n"
                                     "Development : VELOR-AUDIO\n"
                                     "Distribute : VELOR-AUDIO, Kestrel Music Supply\n"
                                     "\n";

const std::string japaneseAboutText = "Version:1.0.0\n"
                                      "\n"
                                      "サウンドデザイン : Jonas Velor\n"
                                      "UIデザイン : Mika Arai\n"
                                      "開発 : VELOR-AUDIO（ヴェロール・オーディオ）\n"
                                      "販売 : VELOR-AUDIO, Kestrel Music Supply\n"
                                      "\n";

// toStdString yields UTF-8, so EXPECT_EQ compares exact bytes against the UTF-8 literals and
// prints them on failure.
std::string bytesOf (const juce::String& text) { return text.toStdString(); }

struct LanguageCase
{
    const char* reported; // what the system reports: a language tag, or on Linux a locale name
    // When true, reported is first turned into a tag by languageTagFromLocaleName, so Linux locale
    // names go through the same rule as tags.
    bool isLocaleName;
    // The expected isJapanese result; it also picks which title and about text the window must
    // show.
    bool japanese;
    const char* windowsTypeface; // the face the rule names; empty: the default face stays
};

class DisplayLanguageRule : public testing::TestWithParam<LanguageCase>
{
protected:
    // Declared first so it is destroyed last, after the processor and the environment.
    RestoresDefaultTypeface restoreTypeface;
    TestEnvironment environment;
    TarnovellAudioProcessor processor;
};

TEST_P (DisplayLanguageRule, ChoosesTitleLabelsAndTypeface)
{
    const auto& row = GetParam();
    // For example, "ja_JP.UTF-8" becomes a tag here before isJapanese or typefaceNameForLanguage
    // sees it.
    environment.language = row.isLocaleName ? languageTagFromLocaleName (row.reported) : juce::String (row.reported);
    // Stays in scope for the whole test body, so the editor constructed below is created while it
    // is active.
    const ScopedProductInfoEnvironment useEnvironment (environment);
    // Read before the editor exists, so the comparisons below show whether building the editor
    // changed the default face.
    const auto defaultFace = defaultSansSerifTypeface()->getName();

    // The rows expect "JA-JP" not to count as Japanese, so the match is case-sensitive.
    EXPECT_EQ (isJapanese (environment.language), row.japanese);
    EXPECT_EQ (typefaceNameForLanguage (environment.language), juce::String (row.windowsTypeface));

    TarnovellAudioProcessorEditor editor (processor);
    const auto face = defaultSansSerifTypeface();

    if (juce::String (row.windowsTypeface).isEmpty())
    {
        EXPECT_EQ (face->getName(), defaultFace);
    }
    else
    {
        // Neither Windows face exists here: an installed face with the script's glyphs stands in.
        const auto sample = row.japanese ? juce::String::fromUTF8 (u8"サウンドデザインについて")
                                         : juce::String::fromUTF8 (u8"关于新版本");
        // Only a change of face and glyph coverage are checked, because which face stands in
        // depends on the fonts installed on the machine.
        EXPECT_NE (face->getName(), defaultFace);
        EXPECT_TRUE (hasGlyphsFor (*face, sample)) << face->getName();
    }

    click (nameplateOf (editor));
    const auto windows = visibleAlertWindows();
    // ASSERT rather than EXPECT, so windows[0] is never read when no window or several opened.
    ASSERT_EQ (windows.size(), 1u);
    EXPECT_EQ (bytesOf (windows[0]->getName()), row.japanese ? "Tarnovellについて" : "About Tarnovell");
    EXPECT_EQ (bytesOf (messageOf (*windows[0])), row.japanese ? japaneseAboutText : englishAboutText);
    // The single button's text carries two spaces on each side.
    EXPECT_EQ (buttonTextsOf (*windows[0]), juce::StringArray ("  OK  "));
}

INSTANTIATE_TEST_SUITE_P (
    Languages, DisplayLanguageRule,
    testing::Values (LanguageCase{"ja-JP", false, true, "Meiryo UI"}, LanguageCase{"ja", false, true, "Meiryo UI"},
                     LanguageCase{"JA-JP", false, false, ""}, LanguageCase{"en-US", false, false, ""},
                     LanguageCase{"de-DE", false, false, ""}, LanguageCase{"zh-CN", false, false, "Microsoft YaHei UI"},
                     LanguageCase{"zh-TW", false, false, "Microsoft YaHei UI"}, LanguageCase{"fr-FR", false, false, ""},
                     LanguageCase{"ja_JP.UTF-8", true, true, "Meiryo UI"},
                     LanguageCase{"zh_CN.UTF-8", true, false, "Microsoft YaHei UI"}, LanguageCase{"C", true, false, ""},
                     LanguageCase{"POSIX", true, false, ""}),
    [] (const auto& testCase)
    {
        // gtest accepts only alphanumeric test names, so everything else is stripped:
        // "ja_JP.UTF-8" becomes "jaJPUTF" and "JA-JP" becomes "JAJP", which keeps every name
        // distinct from "jaJP".
        return juce::String (testCase.param.reported)
            .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
            .toStdString();
    });

// gettext's order: LC_ALL, LC_MESSAGES, LANG choose the locale; LANGUAGE's first entry overrides it
// unless that locale is C.
TEST (LinuxLocale, GivesTheLanguageTagInGettextsOrder)
{
    struct Case
    {
        std::map<std::string, std::string> variables;
        const char* expectedTag;
    };

    // Worked rows: with LANG "C.UTF-8", LANGUAGE "ja" is ignored and the tag is "en"; "de_DE@euro"
    // loses its modifier and gives "de-DE"; with nothing set the result is "en".
    const Case cases[]{
        {{{"LANG", "ja_JP.UTF-8"}}, "ja-JP"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja-JP"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, "zh-CN"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en_US"}}, "ja"},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, "en"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANG", "de_DE@euro"}}, "de-DE"},
        {{}, "en"},
    };

    for (const auto& c : cases)
    {
        const auto tag = languageTagFromLocaleVariables (
            [&c] (const char* name)
            {
                // An unset variable comes back as an empty String, which the function under test
                // has to treat as absent.
                const auto found = c.variables.find (name);
                return found == c.variables.end() ? juce::String() : juce::String (found->second);
            });
        EXPECT_EQ (tag, c.expectedTag);
    }
}

// Where the named Windows face is missing, an installed face with the script stands in; with none
// installed, the default face stays.
TEST (LanguageTypeface, PrefersTheNamedFaceThenAnInstalledOneWithTheScript)
{
    struct Case
    {
        const char* language;
        juce::StringArray installed;
        const char* expected;
    };

    // Second row: with no Meiryo UI, IPAPGothic wins over Droid Sans Fallback for Japanese; a
    // language with no named face, like fr-FR, gets "" whatever is installed.
    const Case cases[]{
        {"ja-JP", {"DejaVu Sans", "Meiryo UI", "IPAGothic"}, "Meiryo UI"},
        {"ja-JP", {"DejaVu Sans", "Droid Sans Fallback", "IPAPGothic"}, "IPAPGothic"},
        // Both faces of the Debian package, as on our machines: the one docs/about-window-ja.png
        // shows, whatever order they are listed in.
        {"ja-JP", {"DejaVu Sans", "IPAPGothic", "IPAGothic"}, "IPAGothic"},
        {"ja", {"DejaVu Sans"}, ""},
        {"zh-CN", {"DejaVu Sans", "IPAGothic", "Droid Sans Fallback"}, "Droid Sans Fallback"},
        {"zh-TW", {"IPAGothic"}, "IPAGothic"},
        {"zh-CN", {"Microsoft YaHei UI", "Droid Sans Fallback"}, "Microsoft YaHei UI"},
        {"fr-FR", {"IPAGothic", "Droid Sans Fallback"}, ""},
    };

    // The streamed language and face list identify which row failed.
    for (const auto& c : cases)
        EXPECT_EQ (installedTypefaceForLanguage (c.language, c.installed), juce::String (c.expected))
            << c.language << " with " << c.installed.joinIntoString (", ");
}

TEST (AboutTexts, AreExactBytesInBothLanguages)
{
    EXPECT_EQ (bytesOf (aboutTextsFor ("en-US").text), englishAboutText);
    EXPECT_EQ (bytesOf (aboutTextsFor ("ja-JP").text), japaneseAboutText);
    EXPECT_EQ (bytesOf (aboutTextsFor ("ja-JP").title), "Tarnovellについて");
    EXPECT_EQ (bytesOf (aboutTextsFor ("en-US").title), "About Tarnovell");
}

TEST (AboutTexts, VersionIsThePluginsOwn)
{
    // Ties the product settings to the build's plugin macros, so the version shown in the about
    // text follows the plugin's own version.
    EXPECT_EQ (juce::String (ProductInfoSettings::productVersion), juce::String (JucePlugin_VersionString));
    EXPECT_EQ (juce::String (ProductInfoSettings::productName), juce::String (JucePlugin_Name));
}
} // namespace
