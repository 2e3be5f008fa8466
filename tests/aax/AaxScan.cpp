// tarnovell-aax-scan PLUGIN: prints what our test host sees of an AAX plug-in file: the scan, the
// parameters and chunks of one instance of every component, and whether the file can unload.

#include "AaxTestHost.h"

#include <AAX_Properties.h>

#include <cstdio>
#include <exception>
#include <string>

namespace
{
// Reads bits 31 down to 0, top byte first; a byte outside printable ASCII becomes '?'. For
// example, 0x41424344 prints as 'ABCD'.
std::string fourChars (int64_t value)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((value >> shift) & 0xff);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return "'" + text + "'";
}

std::string stemFormat (int64_t format)
{
    const auto value = static_cast<uint32_t> (format);
    // The channel count comes from the SDK's macro and is shown only for formats other than mono
    // and stereo.
    const auto channels = AAX_STEM_FORMAT_CHANNEL_COUNT (value);

    if (value == AAX_eStemFormat_Mono)
        return "mono";
    if (value == AAX_eStemFormat_Stereo)
        return "stereo";
    return "stem format " + std::to_string (value) + " (" + std::to_string (channels) + " channels)";
}

const char* fieldKind (ContextField::Kind kind)
{
    // Every `Kind` has a case; `other` breaks to the return below, which also answers for any
    // value outside the enumerators.
    switch (kind)
    {
    case ContextField::Kind::audioIn:
        return "audio in";
    case ContextField::Kind::audioOut:
        return "audio out";
    case ContextField::Kind::bufferLength:
        return "buffer length";
    case ContextField::Kind::dataInPort:
        return "data-in port";
    case ContextField::Kind::privateData:
        return "private data";
    case ContextField::Kind::other:
        break;
    }
    return "other";
}

void printComponent (const ScannedComponent& component)
{
    const auto& p = component.properties;
    // Both helpers print "-" for a property the component lacks, so `p.at` is called only on keys
    // known to be present.
    auto value = [&p] (AAX_EProperty which)
    { return p.count (which) != 0 ? std::to_string (p.at (which)) : std::string ("-"); };
    auto code = [&p] (AAX_EProperty which)
    { return p.count (which) != 0 ? fourChars (p.at (which)) : std::string ("-"); };

    std::printf ("  component %s -> %s\n", stemFormat (component.property (AAX_eProperty_InputStemFormat)).c_str(),
                 stemFormat (component.property (AAX_eProperty_OutputStemFormat)).c_str());
    std::printf ("    native id %s, AudioSuite id %s, manufacturer id %s, product id %s\n",
                 code (AAX_eProperty_PlugInID_Native).c_str(), code (AAX_eProperty_PlugInID_AudioSuite).c_str(),
                 code (AAX_eProperty_ManufacturerID).c_str(), code (AAX_eProperty_ProductID).c_str());
    std::printf ("    can bypass %s, multi-mono %s, side-chain input %s, %zu properties in all\n",
                 value (AAX_eProperty_CanBypass).c_str(), value (AAX_eProperty_Constraint_MultiMonoSupport).c_str(),
                 value (AAX_eProperty_SupportsSideChainInput).c_str(), p.size());

    std::printf ("    context:");
    // The temporary string's `c_str()` stays valid until `printf` returns, since it lives to the
    // end of the full expression; a size of 0 prints nothing.
    for (const auto& field : component.fields)
        std::printf (" [%d] %s%s", field.index, fieldKind (field.kind),
                     field.size != 0 ? (" " + std::to_string (field.size) + " bytes").c_str() : "");
    std::printf ("\n    native process callbacks %d, meters %d, MIDI nodes %d, side-chain inputs %d, aux outputs %d\n",
                 component.nativeProcessProcs, component.meterFields, component.midiNodes, component.sideChainInputs,
                 component.auxOutputStems);
}

void printInstance (const ScannedEffect& effect, const ScannedComponent& component)
{
    // Each call builds a fresh instance, so the values printed are those of a new instance.
    AaxPluginInstance instance (effect, component);
    std::printf ("  instance of the %s component: %d parameters\n",
                 stemFormat (component.property (AAX_eProperty_InputStemFormat)).c_str(), instance.numParameters());

    for (int i = 0; i < instance.numParameters(); ++i)
    {
        const auto id = instance.parameterId (i);
        auto& parameters = instance.parameters();
        // The return codes of the four calls below are ignored, so a call that fails leaves these
        // starting values in the printed line.
        int32_t steps = 0;
        double defaultValue = 0.0;
        AAX_EParameterType type{};
        AAX_CBoolean automatable = false;
        parameters.GetParameterNumberOfSteps (id.c_str(), &steps);
        parameters.GetParameterDefaultNormalizedValue (id.c_str(), &defaultValue);
        parameters.GetParameterType (id.c_str(), &type);
        parameters.GetParameterIsAutomatable (id.c_str(), &automatable);

        std::printf ("    %d %-15s \"%s\" \"%s\" steps %d, default %g, value %g, %s%s\n", i, id.c_str(),
                     instance.parameterName (id).c_str(), instance.parameterShortName (id, 4).c_str(), steps,
                     defaultValue, instance.parameterValue (id),
                     type == AAX_eParameterType_Discrete ? "discrete" : "continuous",
                     automatable ? ", automatable" : "");
    }

    int32_t chunks = 0;
    // If this call fails, `chunks` stays 0 and no chunk lines are printed.
    instance.parameters().GetNumberOfChunks (&chunks);
    for (int32_t index = 0; index < chunks; ++index)
    {
        AAX_CTypeID chunkId = 0;
        instance.parameters().GetChunkIDFromIndex (index, &chunkId);
        // `instance.chunk` fetches each chunk in full, so the size printed is the one the host
        // would store.
        std::printf ("    chunk %d %s: %zu bytes\n", index, fourChars (chunkId).c_str(),
                     instance.chunk (chunkId).size());
    }
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 for an exception, a failed scan or no effects, and 0
    // otherwise.
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: tarnovell-aax-scan PLUGIN\n");
        return 2;
    }

    try
    {
        AaxPluginFile file (argv[1]);
        const auto version = file.sdkVersion();
        const auto scan = file.scan();

        std::printf ("%s\n", argv[1]);
        // The high 32 bits print as the version and the low 32 as the revision: 0x0000000200000007
        // prints as version 0x0002, revision 7.
        std::printf ("ACFGetSDKVersion: version 0x%04llx, revision %llu\n",
                     static_cast<unsigned long long> (version >> 32),
                     static_cast<unsigned long long> (version & 0xffffffffu));
        std::printf ("ACFRegisterPlugin: %d\n", scan.result);
        std::printf ("manufacturer \"%s\", package version 0x%x, package names:", scan.manufacturer.c_str(),
                     scan.packageVersion);
        for (const auto& name : scan.packageNames)
            std::printf (" \"%s\"", name.c_str());
        std::printf ("\n");

        // Every component of an effect is listed before any instance is created, so a failure
        // while creating an instance still leaves the scan printed.
        for (const auto& effect : scan.effects)
        {
            std::printf ("effect \"%s\", names:", effect.identifier.c_str());
            for (const auto& name : effect.names)
                std::printf (" \"%s\"", name.c_str());
            std::printf (", categories:");
            for (const auto category : effect.categories)
                std::printf (" %u", category);
            std::printf (", %zu factories, meters %d, control MIDI nodes %d\n", effect.procs.size(),
                         effect.meterDescriptions, effect.controlMidiNodes);

            for (const auto& component : effect.components)
                printComponent (component);

            for (const auto& component : effect.components)
                printInstance (effect, component);
        }

        // Asked before `unload`, while the plug-in's code is still loaded and can answer.
        std::printf ("ACFCanUnloadNow: %d\n", static_cast<int> (file.canUnloadNow()));
        file.unload();
        std::printf ("unloaded\n");
        // Exits 0 only when registration succeeded and produced at least one effect.
        return scan.result == AAX_SUCCESS && !scan.effects.empty() ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        // Anything thrown while loading, scanning or creating an instance ends here with exit code
        // 1.
        std::fprintf (stderr, "tarnovell-aax-scan: %s\n", e.what());
        return 1;
    }
}
