// The CLAP state stream carries the processor's state block as it stands, with no framing of the
// wrapper's own; a block from one instance restores another; a hostile block is refused promptly.

#include "TarnovellClap.h"
#include "support/ProcessorStateBlock.h"

#include <gtest/gtest.h>

namespace
{
const std::vector<float> defaultValues{1.0f, 0.0f, 0.0f, 0.0f};
const std::vector<float> changedValues{0.0f, 1.0f, 0.25f, 0.75f};

void setValues (LoadedClapPlugin& plugin, const std::vector<float>& values)
{
    const auto parameters = plugin.parameters();
    std::vector<ParameterEvent> events;
    for (size_t i = 0; i < 4; ++i)
        events.push_back ({0, parameters[i].id, static_cast<double> (values[i])});
    plugin.flush (events);
}

void expectValues (const LoadedClapPlugin& plugin, const std::vector<float>& expected, const char* what)
{
    const auto parameters = plugin.parameters();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.parameterValue (parameters[i].id)), expected[i])
            << what << ", " << parameters[i].name;
}

// A well-framed block (magic, length, text, zero byte) around any text.
std::string blockWithText (const std::string& xml)
{
    std::string block = "VC2!";
    const auto length = static_cast<uint32_t> (xml.size());
    for (int i = 0; i < 4; ++i)
        block += static_cast<char> ((length >> (8 * i)) & 0xff);
    return block + xml + '\0';
}

// Loads the block into a fresh instance in a process of its own, which is killed if it does not
// finish within the limit. Returns the probe's verdict ("applied" or "unchanged"), or what went wrong.
std::string probeLoad (const std::string& block)
{
    constexpr int timeLimitMs = 20000; // a real block loads in milliseconds

    const juce::TemporaryFile file;
    if (!file.getFile().replaceWithData (block.data(), block.size()))
        return "cannot write the block";

    juce::ChildProcess probe;
    if (!probe.start (juce::StringArray{TARNOVELL_CLAP_STATE_PROBE, TARNOVELL_CLAP_PLUGIN, tarnovellClapId.c_str(),
                                        file.getFile().getFullPathName()}))
        return "cannot start the probe";

    if (!probe.waitForProcessToFinish (timeLimitMs))
    {
        probe.kill();
        return "still loading after " + std::to_string (timeLimitMs / 1000) + " s";
    }

    const auto output = probe.readAllProcessOutput().trim();
    return output.isEmpty() ? "ended without a verdict (crashed?)" : output.toStdString();
}
} // namespace

TEST (ClapState, SaveWritesTheProcessorsStateBlock)
{
    LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);
    EXPECT_EQ (plugin.saveState(), processorStateBlock (defaultValues)) << "fresh instance";

    setValues (plugin, changedValues);
    const auto expected = processorStateBlock (changedValues);
    EXPECT_EQ (plugin.saveState(), expected);
    // Hosts may take the bytes a few at a time.
    EXPECT_EQ (plugin.saveState (7), expected) << "stream taking 7 bytes per write";
}

TEST (ClapState, ABlockFromOneInstanceRestoresAnother)
{
    LoadedClapPlugin source (tarnovellModule(), tarnovellClapId);
    setValues (source, changedValues);
    const auto block = source.saveState();

    for (const size_t piece : {size_t (5), block.size()})
    {
        LoadedClapPlugin restored (tarnovellModule(), tarnovellClapId);
        EXPECT_TRUE (restored.loadState (block, piece));
        expectValues (restored, changedValues, piece == 5 ? "read 5 bytes at a time" : "read at once");
        EXPECT_EQ (restored.saveState(), block);
    }
}

TEST (ClapState, AnEmptyStreamIsRefusedAndChangesNothing)
{
    LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);
    setValues (plugin, changedValues);

    EXPECT_FALSE (plugin.loadState (""));
    expectValues (plugin, changedValues, "after an empty stream");
}

TEST (ClapState, HostileBlocksAreRefusedWithoutHangOrCrash)
{
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";
    // Settings that differ from a fresh instance's, so that a block that is applied shows.
    const std::string switches = R"(tnEnableBottom="0" tnEnableWarm="1")";
    const std::string settings = "MYPLUGINSETTINGS " + switches + R"( tnBottom="0.5" tnWarm="0.5")";
    std::string nested;
    for (int i = 0; i < 30000; ++i)
        nested += "<a>";
    for (int i = 0; i < 30000; ++i)
        nested += "</a>";

    struct Case
    {
        const char* what;
        std::string block;
        const char* verdict;
    };

    const Case cases[]{
        // Shows that the probe sees a block that is applied.
        {"a block as the plug-in writes it", blockWithText (declaration + "<" + settings + "/>"), "applied"},
        {"a processing instruction inside the element",
         blockWithText (declaration + "<" + settings + "><?x?>y</MYPLUGINSETTINGS>"), "unchanged"},
        {"an entity whose text refers to an entity",
         blockWithText (R"(<!DOCTYPE MYPLUGINSETTINGS [<!ENTITY b "xx;&">]><MYPLUGINSETTINGS tnBottom="&b;" )" +
                        switches + "/>"),
         "unchanged"},
        {"30,000 nested elements", blockWithText (declaration + "<" + settings + ">" + nested + "</MYPLUGINSETTINGS>"),
         "unchanged"},
        // Ends with '>' like a whole element, so only the UTF-8 rule stands between it and the parser.
        {"a UTF-8 lead byte without its continuation in the content",
         blockWithText (declaration + "<" + settings + ">\xe5>"), "unchanged"},
    };

    for (const auto& c : cases)
        EXPECT_EQ (probeLoad (c.block), c.verdict) << c.what;
}
