// What a CLAP host learns before it processes anything: the factory's one plug-in and its
// descriptor, the audio ports, and the four parameters with their ranges, steps and texts.

#include "TarnovellClap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Walks the null-terminated features array up to its null entry. A descriptor with no features
// array gives an empty list.
std::vector<std::string> featuresOf (const clap_plugin_descriptor& descriptor)
{
    std::vector<std::string> features;
    for (auto* feature = descriptor.features; feature != nullptr && *feature != nullptr; ++feature)
        features.emplace_back (*feature);
    return features;
}

// One expected parameter. The tests compare parameterCases by position with the plug-in's list, so
// the rows must follow the plug-in's order.
struct ParameterCase
{
    const char* name;
    // Hosts store automation by this number, so it must never change: the wrapper derives it from
    // the parameter's identifier (tnEnableBottom and so on) with the framework's string hash.
    clap_id id;
    bool stepped;
    double defaultValue;
};

// Only EnableBottom starts at 1.0; every other parameter starts at 0.0.
const ParameterCase parameterCases[]{
    {"EnableBottom", 0x5cbfb928u, true, 1.0},
    {"EnableWarm", 0x5e6f4cc2u, true, 0.0},
    {"Bottom", 0x43e85145u, false, 0.0},
    {"Warm", 0xcc29481fu, false, 0.0},
};
} // namespace

TEST (ClapFactory, OffersOnePluginWithTheSharedIdentity)
{
    const auto& module = tarnovellModule();
    EXPECT_TRUE (clap_version_is_compatible (module.entry().clap_version));
    // A factory id the plug-in does not know must give null rather than any factory.
    EXPECT_EQ (module.entry().get_factory ("com.example.no-such-factory"), nullptr);

    const auto& factory = module.factory();
    // ASSERT rather than EXPECT, so that asking for descriptor 0 below is valid.
    ASSERT_EQ (factory.get_plugin_count (&factory), 1u);

    const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
    EXPECT_STREQ (descriptor->id, "com.velor-audio.tarnovell");
    EXPECT_STREQ (descriptor->name, "Tarnovell");
    EXPECT_STREQ (descriptor->vendor, "VELOR-AUDIO");
    EXPECT_STREQ (descriptor->version, "1.0.0");
    EXPECT_EQ (featuresOf (*descriptor), (std::vector<std::string>{"audio-effect", "stereo", "mastering"}));
}

TEST (ClapFactory, MakesNoPluginForAnotherId)
{
    // The constructor throws runtime_error when create_plugin returns null, which is what an
    // unknown plug-in id gives.
    EXPECT_THROW (LoadedClapPlugin (tarnovellModule(), "com.velor-audio.other"), std::runtime_error);
}

TEST (ClapAudioPorts, OneStereoInputAndOneStereoOutputThatCanWorkInPlace)
{
    const LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);
    const auto* ports = plugin.extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (ports, nullptr);

    // Index 0 holds the input and index 1 the output. The array lives outside the loop so that the
    // two ports' ids can be compared after it.
    clap_audio_port_info info[2]{};

    for (const auto isInput : {true, false})
    {
        const auto side = isInput ? 0 : 1;
        ASSERT_EQ (ports->count (&plugin.plugin(), isInput), 1u);
        ASSERT_TRUE (ports->get (&plugin.plugin(), 0, isInput, &info[side]));

        EXPECT_STREQ (info[side].name, isInput ? "Input" : "Output");
        EXPECT_EQ (info[side].channel_count, 2u);
        EXPECT_STREQ (info[side].port_type, CLAP_PORT_STEREO);
        EXPECT_NE (info[side].flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
        // The processor works in double precision, so it offers it to hosts that can.
        EXPECT_NE (info[side].flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS, 0u);
    }

    // Each port names the other as its in-place pair, so a host may pass one buffer for both.
    EXPECT_NE (info[0].id, info[1].id);
    EXPECT_EQ (info[0].in_place_pair, info[1].id);
    EXPECT_EQ (info[1].in_place_pair, info[0].id);
}

TEST (ClapParameters, FourAutomatableParametersWithRangesDefaultsAndSteppedSwitches)
{
    const LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);
    const auto parameters = plugin.parameters();
    // ASSERT so that parameterCases[i] below stays within bounds.
    ASSERT_EQ (parameters.size(), std::size (parameterCases));

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& info = parameters[i];
        const auto& expected = parameterCases[i];

        EXPECT_STREQ (info.name, expected.name);
        EXPECT_EQ (info.id, expected.id) << expected.name;
        EXPECT_STREQ (info.module, "") << expected.name;
        EXPECT_EQ (info.min_value, 0.0) << expected.name;
        EXPECT_EQ (info.max_value, 1.0) << expected.name;
        EXPECT_EQ (info.default_value, expected.defaultValue) << expected.name;
        // A fresh instance has had no state loaded, so its current value must be the default.
        EXPECT_EQ (plugin.parameterValue (info.id), expected.defaultValue) << expected.name;

        const auto stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
        EXPECT_EQ (stepped, expected.stepped) << expected.name;
        // Masking off the stepped bit leaves exactly the automatable flag, so any further flag
        // fails the check.
        EXPECT_EQ (info.flags & ~static_cast<clap_param_info_flags> (CLAP_PARAM_IS_STEPPED), CLAP_PARAM_IS_AUTOMATABLE)
            << expected.name << ": automatable, nothing else";
    }
}

TEST (ClapParameters, ValueTextsAreTheParametersOwn)
{
    struct Case
    {
        const char* parameter;
        double value;
        const char* text;
    };

    // Switches split at one half, so 0.5 shows "On" and 0.49 shows "Off". Amounts show two
    // decimals, so 0.1234 reads "0.12".
    const Case cases[]{
        {"EnableBottom", 1.0, "On"}, {"EnableBottom", 0.0, "Off"}, {"EnableWarm", 0.5, "On"},
        {"EnableWarm", 0.49, "Off"}, {"Bottom", 0.0, "0.00"},      {"Bottom", 0.5, "0.50"},
        {"Warm", 0.1234, "0.12"},    {"Warm", 1.0, "1.00"},
    };

    const LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);

    for (const auto& c : cases)
        EXPECT_EQ (plugin.valueToText (plugin.parameterId (c.parameter), c.value), c.text)
            << c.parameter << " " << c.value;
}

TEST (ClapParameters, TextEntryReadsWordsAndNumbersAndSnapsToTheGrid)
{
    struct Case
    {
        const char* parameter;
        const char* text;
        double value;
    };

    // Switches accept words as well as digits. Amounts snap to the 0.001 grid, so 0.4567 becomes
    // 0.457, and they clamp, so 1.5 becomes 1.0 and -0.2 becomes 0.0.
    const Case cases[]{
        {"EnableWarm", "yes", 1.0}, {"EnableWarm", "On", 1.0},   {"EnableBottom", "off", 0.0},
        {"EnableBottom", "0", 0.0}, {"Bottom", "0.4567", 0.457}, {"Bottom", "1.5", 1.0},
        {"Warm", "-0.2", 0.0},      {"Warm", "0.25", 0.25},
    };

    const LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);

    for (const auto& c : cases)
    {
        // -1 lies outside every range, so a call that reports success without writing a value
        // fails the check.
        double value = -1.0;
        ASSERT_TRUE (plugin.textToValue (plugin.parameterId (c.parameter), c.text, value))
            << c.parameter << " " << c.text;
        // Comparing as floats absorbs double rounding from the snap, for example when 0.457 is not
        // held exactly.
        EXPECT_FLOAT_EQ (static_cast<float> (value), static_cast<float> (c.value)) << c.parameter << " " << c.text;
    }
}

TEST (ClapParameters, ChangesOutsideProcessingAreStoredAsTheParametersStoreThem)
{
    struct Case
    {
        const char* parameter;
        double set;
        double stored;
    };

    // Amounts snap to the 0.001 grid and keep their last value when given a not-a-number;
    // switches keep the value they were given. In order: each row starts where the last left off.
    const Case cases[]{
        {"Bottom", 0.1234, 0.123}, {"Bottom", std::nan (""), 0.123}, {"Warm", 0.9996, 1.0},
        {"Warm", 0.0004, 0.0},     {"EnableWarm", 0.75, 0.75},       {"EnableBottom", 0.0, 0.0},
    };

    // Not const, because flush changes the instance, and the rows rely on the values carried over
    // from one row to the next.
    LoadedClapPlugin plugin (tarnovellModule(), tarnovellClapId);

    for (const auto& c : cases)
    {
        const auto id = plugin.parameterId (c.parameter);
        // A single event at time 0, delivered outside processing through flush.
        plugin.flush ({{0, id, c.set}});
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.parameterValue (id)), static_cast<float> (c.stored))
            << c.parameter << " set to " << c.set;
    }
}
