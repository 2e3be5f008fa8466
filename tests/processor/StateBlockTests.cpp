/*
 * Tests how the processor writes its four values into a state block and how it reads one back.
 * Helpers build blocks byte by byte in the layout the processor writes: four marker bytes, a
 * little-endian 32-bit text length, the XML text and a closing zero byte. Each restore case starts
 * from a processor set to non-default values, so a refused block shows as those values unchanged
 * and an accepted one as the values it carried. Further tests check byte-exact output, listener
 * notifications, round trips, random damage and texts the framework's parser cannot read safely.
 */
#include <gtest/gtest.h>

#include "processor/TarnovellAudioProcessor.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Wraps text in the block layout; a negative lengthField writes the text's real size, and any
// other value is written as given, so a test can declare a length that does not match the text.
// The value is cast to 32 bits, so 0x80000010 keeps its top bit set.
Bytes blockFromXmlText (const std::string& text, int64_t lengthField = -1)
{
    // The same four marker bytes the default block test checks in hexadecimal.
    Bytes block{'V', 'C', '2', '!'};
    const auto length = static_cast<uint32_t> (lengthField < 0 ? static_cast<int64_t> (text.size()) : lengthField);
    // Least significant byte first: a length of 300 gives the bytes 44, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back (static_cast<uint8_t> (length >> shift));
    block.insert (block.end(), text.begin(), text.end());
    // The zero after the text is written but not counted in the length.
    block.push_back (0);
    return block;
}

// The declaration ends in a space, as in the saved text the default block test expects.
const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

Bytes blockFromElement (const std::string& element) { return blockFromXmlText (declaration + element); }

// Copies the saved block into a byte vector so that two blocks compare with ==.
Bytes save (TarnovellAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return {bytes, bytes + block.getSize()};
}

void restore (TarnovellAudioProcessor& processor, const Bytes& block)
{
    processor.setStateInformation (block.data(), static_cast<int> (block.size()));
}

// The four values a processor holds, in the order the tests list them.
struct Values
{
    bool enableBottom;
    bool enableWarm;
    float bottom;
    float warm;

    bool operator== (const Values& other) const
    {
        // Grid values are computed in single precision, so 0.7 stored may differ from 0.7f in the last bit.
        return enableBottom == other.enableBottom && enableWarm == other.enableWarm &&
               std::abs (bottom - other.bottom) < 1e-6f && std::abs (warm - other.warm) < 1e-6f;
    }
};

std::ostream& operator<< (std::ostream& out, const Values& v)
{
    return out << "{" << v.enableBottom << ", " << v.enableWarm << ", " << v.bottom << ", " << v.warm << "}";
}

// Reads the four parameters in the field order of Values.
Values valuesOf (TarnovellAudioProcessor& p)
{
    return {p.enableBottomParam->get(), p.enableWarmParam->get(), p.bottomParam->get(), p.warmParam->get()};
}

// A non-default starting point, so that "nothing changed" and "reset to defaults" differ.
void setChanged (TarnovellAudioProcessor& p)
{
    p.enableBottomParam->setValueNotifyingHost (0.0f);
    p.enableWarmParam->setValueNotifyingHost (1.0f);
    p.bottomParam->setValueNotifyingHost (0.7f);
    p.warmParam->setValueNotifyingHost (0.3f);
}

// What setChanged leaves; a restore case expecting this means the block was refused or carried
// nothing usable.
const Values changed{false, true, 0.7f, 0.3f};
// The values of a freshly constructed processor, as written in the default block.
const Values defaults{true, false, 0.0f, 0.0f};
} // namespace

TEST (StateBlock, DefaultBlockIsByteExact)
{
    TarnovellAudioProcessor processor;
    // The expected text of a default processor: Bottom on, Warm off, both amounts zero.
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?> )"
                            R"(<MYPLUGINSETTINGS tnEnableBottom="1" tnEnableWarm="0" tnBottom="0.0" tnWarm="0.0"/>)";

    const auto block = save (processor);

    // Nine bytes more than the text: four marker bytes, four length bytes and the trailing zero.
    ASSERT_EQ (block.size(), xml.size() + 9);
    EXPECT_EQ (Bytes (block.begin(), block.begin() + 4), (Bytes{0x56, 0x43, 0x32, 0x21}));
    // Reassembled least significant byte first; the length counts the text only, not the zero.
    const auto length = static_cast<uint32_t> (block[4]) | static_cast<uint32_t> (block[5]) << 8 |
                        static_cast<uint32_t> (block[6]) << 16 | static_cast<uint32_t> (block[7]) << 24;
    EXPECT_EQ (length, xml.size());
    EXPECT_EQ (std::string (block.begin() + 8, block.end() - 1), xml);
    EXPECT_EQ (block.back(), 0);
}

// 0.123f widened to double prints as 0.1230000033974648, so the saved text carries the double's
// digits rather than the shortest float form; 0.5 is exact and prints short.
TEST (StateBlock, AmountsAreWrittenWithTheDigitsOfTheirDoubleWidening)
{
    TarnovellAudioProcessor processor;
    processor.enableWarmParam->setValueNotifyingHost (1.0f);
    processor.bottomParam->setValueNotifyingHost (0.123f);
    processor.warmParam->setValueNotifyingHost (0.5f);

    const auto block = save (processor);
    const std::string text (block.begin() + 8, block.end() - 1);

    EXPECT_NE (
        text.find (
            R"(<MYPLUGINSETTINGS tnEnableBottom="1" tnEnableWarm="1" tnBottom="0.1230000033974648" tnWarm="0.5"/>)"),
        std::string::npos)
        << text;
}

// Each case restores one block into a processor set to the changed values and compares all four
// values afterwards. An attribute that is missing or unreadable leaves its value as it was, so the
// expected values mix what the block carried with what setChanged left.
TEST (StateBlock, RestoreRules)
{
    struct Case
    {
        const char* what;
        Bytes block;
        Values expected;
    };

    const auto full = R"(<MYPLUGINSETTINGS tnEnableBottom="1" tnEnableWarm="0" tnBottom="0.25" tnWarm="0.5"/>)";
    // Only the marker's last byte is replaced; text and length stay intact.
    auto wrongMagic = blockFromElement (full);
    wrongMagic[3] = '?';

    // Each of the screen's rules meets its edge in a block that breaks no other rule: what is refused
    // is refused for that rule alone, and Warm 0.5 shows when a block was read.
    const Values warmRead{false, true, 0.7f, 0.5f};

    // The whole text is 65,536 bytes, a complete element padded inside its start tag.
    std::string largestText = declaration + R"(<MYPLUGINSETTINGS tnWarm="0.5")";
    // Pads so that the text ends at exactly 65,536 bytes: the current size plus the padding plus
    // the two closing bytes.
    largestText.append (65536 - largestText.size() - 2, ' ').append ("/>");

    // Counts every "<" after the declaration, the root's own two tags included.
    auto withMarkupCount = [] (int count)
    {
        std::string element = R"(<MYPLUGINSETTINGS tnWarm="0.5">)";
        // Starts at 2 because the root's start and end tags are two of the counted "<"; a count of
        // 64 adds 62 empty children.
        for (int i = 2; i < count; ++i)
            element += "<a/>";
        return blockFromElement (element + "</MYPLUGINSETTINGS>");
    };

    // Puts arbitrary text in an extra attribute that is otherwise ignored, so only the validity of
    // its characters decides whether Warm 0.5 is read.
    auto withNote = [] (const std::string& note)
    { return blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5" note=")" + note + R"("/>)"); };

    // The expected values show the reading rules. A switch of 2 reads as on and one of abc as off.
    // An amount snaps to the 0.001 grid (0.12345 becomes 0.123) and clamps into 0 to 1 (1e3
    // becomes 1, -1 becomes 0). An amount of abc reads as 0. A nan leaves an amount unchanged but
    // turns a switch on. A length beyond the data still reads a complete element, but any cut or
    // unclosed one is refused.
    const Case cases[] = {
        {"a complete block", blockFromElement (full), {true, false, 0.25f, 0.5f}},
        {"the tag in lower case",
         blockFromElement (R"(<mypluginsettings tnEnableBottom="1" tnBottom="0.25"/>)"),
         {true, true, 0.25f, 0.3f}},
        {"only Warm", blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5"/>)"), {false, true, 0.7f, 0.5f}},
        {"a switch written as 2",
         blockFromElement (R"(<MYPLUGINSETTINGS tnEnableBottom="2"/>)"),
         {true, true, 0.7f, 0.3f}},
        {"a switch written as abc",
         blockFromElement (R"(<MYPLUGINSETTINGS tnEnableWarm="abc"/>)"),
         {false, false, 0.7f, 0.3f}},
        {"an amount between grid steps",
         blockFromElement (R"(<MYPLUGINSETTINGS tnBottom="0.12345"/>)"),
         {false, true, 0.123f, 0.3f}},
        {"an amount far above the range",
         blockFromElement (R"(<MYPLUGINSETTINGS tnBottom="1e3"/>)"),
         {false, true, 1.0f, 0.3f}},
        {"an amount below the range",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="-1"/>)"),
         {false, true, 0.7f, 0.0f}},
        {"an amount that is not a number",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="abc"/>)"),
         {false, true, 0.7f, 0.0f}},
        {"an amount that reads as not-a-number",
         blockFromElement (R"(<MYPLUGINSETTINGS tnBottom="nan" tnWarm="0.5"/>)"),
         {false, true, 0.7f, 0.5f}},
        {"a switch that reads as not-a-number",
         blockFromElement (R"(<MYPLUGINSETTINGS tnEnableBottom="nan"/>)"),
         {true, true, 0.7f, 0.3f}},
        // The framework's number reader keeps the exponent in an int and overflows beyond nine digits.
        {"an exponent too long for the number reader",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5e+30811111111" tnBottom="0.25"/>)"),
         {false, true, 0.25f, 0.3f}},
        {"a long exponent spelled with a character reference",
         blockFromElement (R"(<MYPLUGINSETTINGS tnEnableBottom="1&#101;-4294967295" tnWarm="5&#69;4294967297"/>)"),
         {false, true, 0.7f, 0.3f}},
        {"extra attributes and children",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5" other="9"><CHILD tnBottom="0.1"/></MYPLUGINSETTINGS>)"),
         {false, true, 0.7f, 0.5f}},
        {"wrong magic", wrongMagic, changed},
        {"length 0", blockFromXmlText (full, 0), changed},
        {"negative length", blockFromXmlText (full, 0x80000010), changed},
        {"length beyond the data, complete XML", blockFromXmlText (full, 100000), {true, false, 0.25f, 0.5f}},
        {"length beyond the data, cut in the start tag", blockFromXmlText (R"(<MYPLUGINSETTINGS tnWarm="0.5")", 100000),
         changed},
        {"length beyond the data, cut in a value", blockFromXmlText (R"(<MYPLUGINSETTINGS tnWarm="0.)", 100000),
         changed},
        {"length beyond the data, root never closed",
         blockFromXmlText (R"(<MYPLUGINSETTINGS tnWarm="0.5"><CHILD/>)", 100000), changed},
        {"not XML", blockFromXmlText ("this is not xml at all"), changed},
        {"another root tag", blockFromElement (R"(<OTHERPLUGIN tnWarm="0.5"/>)"), changed},
        // A document type declaration is never part of a block the plug-in writes, and its entities
        // could only recurse or multiply: such a block is refused whole.
        {"an entity that refers to itself",
         blockFromXmlText (
             R"(<?xml version="1.0"?><!DOCTYPE MYPLUGINSETTINGS [<!ENTITY x "&x;">]><MYPLUGINSETTINGS tnWarm="&x;"/>)"),
         changed},
        {"entities that multiply",
         blockFromXmlText (
             R"(<?xml version="1.0"?><!DOCTYPE MYPLUGINSETTINGS [<!ENTITY a "0.5"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;"><!ENTITY e "&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"><!ENTITY f "&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;"><!ENTITY g "&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;">]><MYPLUGINSETTINGS tnWarm="&g;"/>)"),
         changed},
        {"character references and the predefined entities",
         blockFromElement (
             R"(<MYPLUGINSETTINGS tnWarm="&#48;&#x2e;5" tnBottom="0.25" note="&lt;&amp;&gt;&quot;&apos;"/>)"),
         {false, true, 0.25f, 0.5f}},
        {"markup beginning <! without any entity: a comment",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5"><!-- note --></MYPLUGINSETTINGS>)"), changed},
        {"markup beginning <! without any entity: a CDATA section",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5"><![CDATA[note]]></MYPLUGINSETTINGS>)"), changed},
        {"markup beginning <! without any entity: a document type",
         blockFromXmlText (R"(<?xml version="1.0"?><!DOCTYPE MYPLUGINSETTINGS><MYPLUGINSETTINGS tnWarm="0.5"/>)"),
         changed},
        {"a text of 65,536 bytes", blockFromXmlText (largestText), warmRead},
        {"the same complete text and one byte more", blockFromXmlText (largestText + " "), changed},
        {"64 markup tags", withMarkupCount (64), warmRead},
        {"65 markup tags", withMarkupCount (65), changed},
        {"references to the last character and to both sides of the surrogates",
         withNote ("&#x10FFFF;&#xD7FF;&#xE000;"), warmRead},
        {"a reference to character 0", withNote ("&#0;"), changed},
        {"a reference to character 0 in hexadecimal", withNote ("&#x0;"), changed},
        {"a reference to the first surrogate", withNote ("&#xD800;"), changed},
        {"a reference to the last surrogate", withNote ("&#xDFFF;"), changed},
        {"a reference beyond the last character", withNote ("&#x110000;"), changed},
        {"UTF-8 of the last character before the surrogates and of the first two-byte one",
         withNote ("\xED\x9F\xBF\xC2\x80"), warmRead},
        {"UTF-8 of a surrogate", withNote ("\xED\xA0\x80"), changed},
        {"an overlong two-byte UTF-8 form", withNote ("\xC1\xBF"), changed},
        {"eight bytes only", Bytes{'V', 'C', '2', '!', 1, 0, 0, 0}, changed},
        {"empty", Bytes{}, changed},
    };

    // A new processor for each case, so no case sees what the previous one restored.
    for (const auto& c : cases)
    {
        TarnovellAudioProcessor processor;
        setChanged (processor);
        restore (processor, c.block);
        EXPECT_EQ (valuesOf (processor), c.expected) << c.what;
    }

    TarnovellAudioProcessor processor;
    setChanged (processor);
    // Null data is refused both for a size of 0 and for a nonzero size.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (nullptr, 64);
    EXPECT_EQ (valuesOf (processor), changed) << "null data";
}

// Restoring the block a processor has just saved changes no value, yet the test expects
// notifications for indices 2 and 3 only; by the test's name these are the two amounts, and the
// unchanged switches stay silent.
TEST (StateBlock, RestoreNotifiesAmountsEvenWhenUnchangedButSwitchesOnlyOnChange)
{
    struct Recorder : juce::AudioProcessorListener
    {
        std::vector<int> indices;
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            indices.push_back (index);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };

    TarnovellAudioProcessor processor;
    Recorder recorder;
    processor.addListener (&recorder);

    restore (processor, save (processor));
    EXPECT_EQ (recorder.indices, (std::vector<int>{2, 3}));

    processor.removeListener (&recorder);
}

// Values survive a save and a restore into another processor, and saving the restored processor
// yields the same bytes. Restoring a default processor's block into a changed one resets every
// value, the switches included.
TEST (StateBlock, SaveRestoreSaveKeepsTheFourValues)
{
    TarnovellAudioProcessor source;
    source.enableBottomParam->setValueNotifyingHost (0.0f);
    source.enableWarmParam->setValueNotifyingHost (1.0f);
    source.bottomParam->setValueNotifyingHost (0.123f);
    source.warmParam->setValueNotifyingHost (0.999f);
    const auto first = save (source);

    TarnovellAudioProcessor target;
    setChanged (target);
    // Bottom is also moved away from the source's value, so only the restore can bring it back.
    target.bottomParam->setValueNotifyingHost (0.9f);
    restore (target, first);

    EXPECT_EQ (valuesOf (target), valuesOf (source));
    EXPECT_EQ (save (target), first);

    TarnovellAudioProcessor fresh;
    setChanged (fresh);
    TarnovellAudioProcessor defaultsSource;
    restore (fresh, save (defaultsSource));
    EXPECT_EQ (valuesOf (fresh), defaults);
}

// A fixed seed makes the 3000 rounds repeat exactly. The rounds cycle through three kinds of
// damage: up to 63 random bytes, four bytes overwritten in a valid block, or a valid block cut
// short. After each restore both amounts must lie in 0 to 1 and on the 0.001 grid, whether the
// block was read or refused.
TEST (StateBlock, ArbitraryBytesNeverCrashAndLeaveOnlyLegalValues)
{
    std::mt19937 random (20261214);
    TarnovellAudioProcessor processor;
    setChanged (processor);
    const auto valid =
        blockFromElement (R"(<MYPLUGINSETTINGS tnEnableBottom="1" tnEnableWarm="0" tnBottom="0.25" tnWarm="0.5"/>)");

    for (int round = 0; round < 3000; ++round)
    {
        auto block = valid;
        const auto kind = round % 3;

        if (kind == 0)
        {
            block.resize (random() % 64);
            for (auto& byte : block)
                byte = static_cast<uint8_t> (random());
        }
        else if (kind == 1)
        {
            // The valid block is never empty, so the modulo always has a nonzero divisor.
            for (int flips = 0; flips < 4; ++flips)
                block[random() % block.size()] = static_cast<uint8_t> (random());
        }
        else
        {
            // random() % size is at most one less than the full size, so the block is always
            // shortened, possibly to nothing.
            block.resize (random() % block.size());
        }

        restore (processor, block);

        for (auto* amount : {processor.bottomParam, processor.warmParam})
        {
            const auto value = amount->get();
            ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << round;
            // A value on the grid equals itself rounded to three decimals: 0.123 times 1000 rounds
            // to 123, which divides back to 0.123.
            ASSERT_FLOAT_EQ (value, std::round (value * 1000.0f) / 1000.0f) << round;
        }
    }
}

// Blocks that a damaged or crafted project can carry and that the framework's parser cannot read
// safely: each once hung the host's message thread, overflowed its stack or read past the text.
// All are refused whole, like any other unusable block.
TEST (StateBlock, RefusesTextTheParserCannotReadSafely)
{
    // Thirty thousand opening tags followed by thirty thousand closing tags make a deeply nested
    // but well-formed element.
    std::string nested = R"(<MYPLUGINSETTINGS tnWarm="0.5">)";
    for (int i = 0; i < 30000; ++i)
        nested += "<a>";
    for (int i = 0; i < 30000; ++i)
        nested += "</a>";
    nested += "</MYPLUGINSETTINGS>";

    const std::pair<const char*, Bytes> cases[] = {
        {"a processing instruction inside the element",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5"><?x?>y</MYPLUGINSETTINGS>)")},
        {"an entity whose text refers to an entity",
         blockFromXmlText (R"(<!DOCTYPE a [<!ENTITY b "xx;&">]><MYPLUGINSETTINGS tnBottom="0.25" tnWarm="&b;"/>)")},
        {"thirty thousand nested elements", blockFromElement (nested)},
        // The parser steps over a lead byte's continuation bytes without looking at them.
        {"a lead byte without its continuation in a value",
         blockFromElement ("<MYPLUGINSETTINGS tnWarm=\"0.5\" b=\"\xE5>")},
        {"a lead byte without its continuation in the content",
         blockFromElement ("<MYPLUGINSETTINGS tnWarm=\"0.5\">\xE5>")},
        {"a text far longer than any block the plug-in writes",
         blockFromElement (R"(<MYPLUGINSETTINGS tnWarm="0.5")" + std::string (70000, ' ') + "/>")},
    };

    // Every case must leave the changed values, even though each one carries a Warm or Bottom
    // value that an accepted block would apply.
    for (const auto& [what, block] : cases)
    {
        TarnovellAudioProcessor processor;
        setChanged (processor);
        restore (processor, block);
        EXPECT_EQ (valuesOf (processor), changed) << what;
    }
}
