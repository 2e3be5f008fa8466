// A host scanning the plug-in file: one effect with the plug-in's identity, a mono and a stereo
// component with their native and AudioSuite ids, and the null-object error for a host that gives
// no collection or no effect descriptor to describe into.

#include "AaxTestSupport.h"

#include <AAX_Version.h>

#include <gtest/gtest.h>

TEST (AaxScan, OneEffectWithThePluginsIdentity)
{
    // Built once by the static ScannedPlugin with a host that refuses nothing, so every test here
    // reads the same scan.
    const auto& scan = scannedPlugin().scan;

    EXPECT_EQ (scan.result, AAX_SUCCESS);
    EXPECT_EQ (scan.manufacturer, "VELOR-AUDIO");
    EXPECT_EQ (scan.packageNames, (std::vector<std::string>{"Tarnovell", "Tarnovell"}));
    EXPECT_EQ (scan.packageVersion, 0x10000u);
    // An assertion rather than an expectation, so effects[0] below is never read from an empty
    // list.
    ASSERT_EQ (scan.effects.size(), 1u);

    const auto& effect = scan.effects[0];
    EXPECT_EQ (effect.identifier, "com.velor-audio.Tarnovell");
    EXPECT_EQ (effect.names, std::vector<std::string>{"Tarnovell"});
    EXPECT_EQ (effect.categories, std::vector<uint32_t>{2}) << "the SDK's dynamics category";
    EXPECT_EQ (effect.meterDescriptions, 0);
    EXPECT_EQ (effect.controlMidiNodes, 0);
    // The instance host looks the parameters factory up with at(), so it must be registered
    // exactly once.
    EXPECT_EQ (effect.procs.count (kAAX_ProcPtrID_Create_EffectParameters), 1u);
    EXPECT_EQ (effect.procs.count (kAAX_ProcPtrID_Create_EffectGUI), 1u);
}

TEST (AaxScan, MonoAndStereoComponentsWithTheirIds)
{
    struct Case
    {
        // Labels each failure with the case it came from.
        const char* what;
        AAX_EStemFormat stem;
        AAX_CPropertyValue64 nativeId, audioSuiteId;
    };

    const Case cases[]{
        {"mono to mono", AAX_eStemFormat_Mono, 0x6A636262, 0x6A796262},       // 'jcbb', 'jybb'
        {"stereo to stereo", AAX_eStemFormat_Stereo, 0x6A636363, 0x6A796363}, // 'jccc', 'jycc'
    };

    const auto& components = scannedPlugin().effect().components;
    // Stops here if the count is wrong, before component() below can throw for a missing stem
    // format.
    ASSERT_EQ (components.size(), 2u);

    for (const auto& c : cases)
    {
        // component() takes a channel count and finds the component whose input stem format
        // matches, so mono maps to 1 and stereo to 2.
        const auto& component = scannedPlugin().component (c.stem == AAX_eStemFormat_Mono ? 1 : 2);
        const auto& p = component.properties;

        EXPECT_EQ (p.at (AAX_eProperty_InputStemFormat), c.stem) << c.what;
        EXPECT_EQ (p.at (AAX_eProperty_OutputStemFormat), c.stem) << c.what;
        EXPECT_EQ (p.at (AAX_eProperty_PlugInID_Native), c.nativeId) << c.what;
        EXPECT_EQ (p.at (AAX_eProperty_PlugInID_AudioSuite), c.audioSuiteId) << c.what;
        EXPECT_EQ (p.at (AAX_eProperty_ManufacturerID), 0x4D616E75) << c.what << ": 'Manu'";
        EXPECT_EQ (p.at (AAX_eProperty_ProductID), 0x54726E76) << c.what << ": 'Trnv'";
        EXPECT_EQ (p.at (AAX_eProperty_CanBypass), 1) << c.what;
        EXPECT_EQ (p.at (AAX_eProperty_Constraint_MultiMonoSupport), 1) << c.what;
        // Checked with count, so the side-chain property passes only when it was never set at all.
        EXPECT_EQ (p.count (AAX_eProperty_SupportsSideChainInput), 0u) << c.what;

        EXPECT_EQ (component.nativeProcessProcs, 1) << c.what;
        // One sum stands for the four counts; the message names each of them.
        EXPECT_EQ (component.meterFields + component.midiNodes + component.sideChainInputs + component.auxOutputStems,
                   0)
            << c.what << ": no meters, MIDI, side chain or auxiliary outputs";
    }
}

TEST (AaxScan, AHostWithNothingToDescribeIntoGetsTheNullObjectError)
{
    // Each refusal makes the host withhold one object while the plug-in registers; scan() puts the
    // refusal back to nothing once registration returns.
    for (const auto refusal : {HostServices::Refusal::effectDescriptor, HostServices::Refusal::collection})
    {
        // A fresh scan by value, leaving the stored first scan untouched.
        const auto scan = scannedPlugin().file.scan (refusal);
        const auto what = refusal == HostServices::Refusal::collection ? "no collection" : "no effect descriptor";

        EXPECT_EQ (scan.result, AAX_ERROR_NULL_OBJECT) << what;
        EXPECT_TRUE (scan.effects.empty()) << what;
    }

    // The refusal does not outlast its scan, so a default scan describes the one effect again.
    EXPECT_EQ (scannedPlugin().file.scan().effects.size(), 1u) << "the next scan with a host that gives both";
}

TEST (AaxScan, TheFileReportsTheSdkItWasBuiltWith)
{
    // The host is built on the same SDK's headers: version in the high word, revision in the low one.
    EXPECT_EQ (scannedPlugin().file.sdkVersion(), (uint64_t{AAX_SDK_VERSION} << 32) | AAX_SDK_CURRENT_REVISION);
}
