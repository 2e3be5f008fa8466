/*
 * Builds the about window's and the update prompt's words from the product settings: Japanese when
 * the language tag begins with "ja", English for any other tag. Both languages share the same
 * version line and take the product name and credits from the settings.
 */
#include "info/ProductInfoTexts.h"

#include "info/DisplayLanguage.h"
#include "info/ProductInfoSettings.h"

namespace
{
// The u8 literals hold UTF-8 bytes, so they are decoded explicitly as UTF-8 to keep the Japanese
// characters intact.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

AboutTexts aboutTextsFor (const juce::String& displayLanguage)
{
    using namespace ProductInfoSettings;
    const juce::String product (productName);
    // For version "1.0.0" this gives "Version:1.0.0" and a blank line, which opens the text in
    // either language.
    const auto versionLine = juce::String ("Version:") + productVersion + "\n\n";

    if (isJapanese (displayLanguage))
        return {product + utf8 (u8"について"), versionLine + utf8 (u8"サウンドデザイン : ") + soundDesigner + "\n" +
                                                   utf8 (u8"UIデザイン : ") + uiDesigner + "\n" +
                                                   utf8 (u8"開発 : VELOR-AUDIO（ヴェロール・オーディオ）") + "\n" +
                                                   utf8 (u8"販売 : ") + distributors + "\n\n"};

    // The two values follow the order of AboutTexts: title first, then text.
    return {"About " + product, versionLine + "Sound design : " + soundDesigner + "\n" + "UI Design :  " + uiDesigner +
                                    "\n" + "Development : VELOR-AUDIO\n" + "Distribute : " + distributors + "\n\n"};
}

UpdatePromptTexts updatePromptTextsFor (const juce::String& displayLanguage)
{
    const juce::String product (ProductInfoSettings::productName);

    if (isJapanese (displayLanguage))
        return {utf8 (u8"新しいバージョンの") + product + utf8 (u8"がリリースされています"),
                utf8 (u8"Webサイトから新しいバージョンを入手しますか？ "), utf8 (u8"はい"), utf8 (u8"いいえ")};

    // The four strings follow the order of UpdatePromptTexts: title, message, open-page button,
    // later button.
    return {"New " + product + " is released", "Do you want to get the new version ? ", "Yes, open the webpage",
            "No, check later"};
}
