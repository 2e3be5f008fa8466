// The host's view of the four parameters and of the saved state: chunks are the processor's state
// block, a chunk from one instance restores another, and a damaged chunk changes nothing.

#include "LoadedVst2Plugin.h"
#include "support/ProcessorStateBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Each test loads its own instance from this path, which the build defines.
const std::string pluginPath = TARNOVELL_VST2_PLUGIN;

// Amounts land on the 0.001 grid, which floats hold only to within an ulp or so.
void expectParameterValues (LoadedVst2Plugin& plugin, const std::vector<float>& expected, const char* what)
{
    // expected must hold at least four values. EXPECT_FLOAT_EQ accepts a difference of a few ulps.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (plugin.getParameter (i), expected[static_cast<size_t> (i)]) << what << ", parameter " << i;
}

// A well-framed block (magic, length, text, zero byte) around any text.
std::string chunkWithText (const std::string& xml)
{
    // The magic is followed by the text's length as 32 bits, low byte first. For example, a
    // 300-byte text gives the bytes 0x2C, 0x01, 0, 0.
    std::string block = "VC2!";
    const auto length = static_cast<juce::uint32> (xml.size());
    for (int i = 0; i < 4; ++i)
        block += static_cast<char> ((length >> (8 * i)) & 0xff);
    // The zero byte comes after the text and is not counted in the length.
    return block + xml + '\0';
}

// Each value differs from the fresh one ({1, 0, 0, 0}), so a change that was kept or lost shows.
const std::vector<float> changedValues{0.0f, 1.0f, 0.25f, 0.75f};
} // namespace

TEST (Vst2Parameters, NamesLabelsAndDisplayTextsComeFromTheParameters)
{
    LoadedVst2Plugin plugin (pluginPath);

    const char* names[] = {"EnableBottom", "EnableWarm", "Bottom", "Warm"};
    // These match the fresh state {1, 0, 0, 0}: EnableBottom is on and the rest are off or zero.
    const char* freshTexts[] = {"On", "Off", "0.00", "0.00"};

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (plugin.parameterName (i), names[i]);
        EXPECT_EQ (plugin.text (effGetParamLabel, i), "");
        EXPECT_EQ (plugin.parameterDisplay (i), freshTexts[i]);
        EXPECT_EQ (plugin.dispatch (effCanBeAutomated, i), 1) << names[i];
    }
}

TEST (Vst2Parameters, HostValuesAreSnappedAndShownAsTheParametersShowThem)
{
    struct Case
    {
        const char* what;
        int index;
        float set;
        float stored;
        const char* display;
    };

    // The amounts snap to the 0.001 grid (0.1234 becomes 0.123, 0.9996 becomes 1.0) and show two
    // decimals. The switches keep the raw value and read as On from 0.5 up, so 0.49 is stored as
    // it is and shows Off.
    const Case cases[]{
        {"Bottom between grid steps", 2, 0.1234f, 0.123f, "0.12"},
        {"Warm just below the top", 3, 0.9996f, 1.0f, "1.00"},
        {"Warm just above the bottom", 3, 0.0004f, 0.0f, "0.00"},
        {"Warm at a quarter", 3, 0.25f, 0.25f, "0.25"},
        {"EnableBottom off", 0, 0.0f, 0.0f, "Off"},
        {"EnableWarm at one half is on", 1, 0.5f, 0.5f, "On"},
        {"EnableWarm just below one half is off", 1, 0.49f, 0.49f, "Off"},
    };

    LoadedVst2Plugin plugin (pluginPath);

    // The cases share one instance in order, and each reads back only the parameter it set.
    for (const auto& c : cases)
    {
        plugin.setParameter (c.index, c.set);
        EXPECT_FLOAT_EQ (plugin.getParameter (c.index), c.stored) << c.what;
        EXPECT_EQ (plugin.parameterDisplay (c.index), c.display) << c.what;
    }
}

TEST (Vst2Parameters, TextEntryGoesThroughTheParametersTextConversion)
{
    struct Case
    {
        const char* what;
        int index;
        const char* text;
        float stored;
    };

    const Case cases[]{
        {"yes switches EnableWarm on", 1, "yes", 1.0f},   {"off switches EnableBottom off", 0, "off", 0.0f},
        {"Bottom above its range", 2, "1.5", 1.0f},       {"Warm below its range", 3, "-0.2", 0.0f},
        {"Warm between grid steps", 3, "0.4567", 0.457f},
    };

    LoadedVst2Plugin plugin (pluginPath);

    for (const auto& c : cases)
    {
        // The text goes in the pointer argument, and an answer of 1 means it was taken; dispatch
        // takes a non-const pointer, hence the cast.
        EXPECT_EQ (plugin.dispatch (effString2Parameter, c.index, 0, const_cast<char*> (c.text)), 1) << c.what;
        EXPECT_FLOAT_EQ (plugin.getParameter (c.index), c.stored) << c.what;
    }
}

// An overlong form of zero made the framework count the text short and copy it whole, writing
// tens of kilobytes past the string it had allocated. Text that is not UTF-8 is read as Latin-1.
TEST (Vst2Parameters, TextEntryThatIsNotUtf8IsReadByteForByte)
{
    struct Case
    {
        const char* what;
        int index;
        std::string text;
        float stored;
    };

    // Each text is a number, then an overlong zero, then 65536 filler bytes; only the leading
    // number may set the value.
    const Case cases[]{
        {"two-byte overlong zero", 2, "0.25\xc0\x80" + std::string (65536, 'A'), 0.25f},
        {"three-byte overlong zero", 3, "0.75\xe0\x80\x80" + std::string (65536, 'B'), 0.75f},
    };

    LoadedVst2Plugin plugin (pluginPath);

    // Iterating by copy makes c.text.data() a mutable char pointer for dispatch.
    for (auto c : cases)
    {
        EXPECT_EQ (plugin.dispatch (effString2Parameter, c.index, 0, c.text.data()), 1) << c.what;
        EXPECT_FLOAT_EQ (plugin.getParameter (c.index), c.stored) << c.what;
    }
}

TEST (Vst2Parameters, ANotANumberFromTheHostIsIgnored)
{
    LoadedVst2Plugin plugin (pluginPath);
    plugin.setParameter (2, 0.25f);
    plugin.setParameter (3, 0.75f);
    // The saved state before the NaNs, so any trace of them in the state shows.
    const auto before = plugin.chunk();

    // NaN arrives by both routes, as a value and as the text "nan". The text route still answers
    // 1, but neither route may change the value.
    plugin.setParameter (2, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (plugin.dispatch (effString2Parameter, 3, 0, const_cast<char*> ("nan")), 1);

    EXPECT_FLOAT_EQ (plugin.getParameter (2), 0.25f);
    EXPECT_FLOAT_EQ (plugin.getParameter (3), 0.75f);
    EXPECT_EQ (plugin.parameterDisplay (2), "0.25");
    EXPECT_EQ (plugin.chunk(), before);

    // A sine at amplitude 0.5 then goes through the plug-in, so a NaN that reached the processor
    // would show up as an output sample that is not finite.
    plugin.resume (48000.0f, 256);
    std::vector<std::vector<float>> signal (2, std::vector<float> (2048));
    for (size_t i = 0; i < signal[0].size(); ++i)
        signal[0][i] = signal[1][i] = 0.5f * std::sin (0.01f * static_cast<float> (i));
    plugin.process (signal, 256);

    for (const auto& channel : signal)
        for (const auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}

TEST (Vst2State, BankAndProgramChunksAreBothTheStateBlock)
{
    LoadedVst2Plugin plugin (pluginPath);
    // A fresh instance's chunk is the processor block for its defaults.
    EXPECT_EQ (plugin.chunk(), processorStateBlock ({1.0f, 0.0f, 0.0f, 0.0f})) << "fresh instance";

    for (int i = 0; i < 4; ++i)
        plugin.setParameter (i, changedValues[static_cast<size_t> (i)]);

    // The bank form (false) and the program form (true) must give the same bytes.
    const auto bank = plugin.chunk (false);
    EXPECT_EQ (bank, processorStateBlock (changedValues));
    EXPECT_EQ (plugin.chunk (true), bank);
}

TEST (Vst2State, AChunkFromOneInstanceRestoresAnother)
{
    // Both forms are checked, each restored into a fresh instance.
    for (const auto program : {false, true})
    {
        LoadedVst2Plugin source (pluginPath);
        for (int i = 0; i < 4; ++i)
            source.setParameter (i, changedValues[static_cast<size_t> (i)]);

        LoadedVst2Plugin restored (pluginPath);
        restored.setChunk (source.chunk (program), program);

        expectParameterValues (restored, changedValues, program ? "program chunk" : "bank chunk");
        EXPECT_EQ (restored.chunk(), source.chunk());
    }
}

TEST (Vst2State, ADamagedChunkChangesNothing)
{
    const auto valid = processorStateBlock ({1.0f, 1.0f, 1.0f, 1.0f});

    auto wrongMagic = valid;
    wrongMagic[0] = 'X';

    auto zeroLength = valid;
    // Bytes 4 to 7 hold the length.
    std::fill (zeroLength.begin() + 4, zeroLength.begin() + 8, 0);

    auto negativeLength = valid;
    // The length is stored low byte first, so 0x80 in its last byte sets the sign bit.
    negativeLength[7] = static_cast<char> (0x80);

    // Dropping the last 12 bytes removes the zero byte and cuts into the element's text.
    const auto cutInsideTheElement = valid.substr (0, valid.size() - 12);

    struct Case
    {
        const char* what;
        std::string chunk;
    };

    const Case cases[]{
        {"empty", {}},
        {"header only", valid.substr (0, 8)},
        {"wrong magic", wrongMagic},
        {"length zero", zeroLength},
        {"negative length", negativeLength},
        {"cut off inside the element", cutInsideTheElement},
        {"not XML", chunkWithText ("this is not a settings block")},
        {"another root element", chunkWithText (R"(<OTHERSETTINGS tnEnableBottom="0" tnBottom="1.0"/>)")},
        // Both once left the host's message thread inside the plug-in for good.
        {"a processing instruction inside the element",
         chunkWithText (R"(<MYPLUGINSETTINGS tnEnableBottom="1" tnBottom="1.0"><?x?>y</MYPLUGINSETTINGS>)")},
        {"an entity whose text refers to an entity",
         chunkWithText (R"(<!DOCTYPE a [<!ENTITY b "xx;&">]><MYPLUGINSETTINGS tnEnableBottom="1" tnBottom="&b;"/>)")},
    };

    for (const auto& c : cases)
    {
        for (const auto program : {false, true})
        {
            LoadedVst2Plugin plugin (pluginPath);
            for (int i = 0; i < 4; ++i)
                plugin.setParameter (i, changedValues[static_cast<size_t> (i)]);
            const auto before = plugin.chunk();

            // Each damaged chunk is offered both as a bank and as a program.
            plugin.setChunk (c.chunk, program);

            expectParameterValues (plugin, changedValues, c.what);
            EXPECT_EQ (plugin.chunk(), before) << c.what;
        }
    }

    LoadedVst2Plugin plugin (pluginPath);
    // A size with null data: EnableWarm stays at its fresh 0, while the valid block would have set
    // it to 1.
    plugin.dispatch (effSetChunk, 0, static_cast<VstIntPtr> (valid.size()), nullptr);
    EXPECT_EQ (plugin.getParameter (1), 0.0f) << "a size with no data";
}
