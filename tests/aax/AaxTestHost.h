#pragma once

// A small AAX host: it loads a plug-in file through its exported entry points, scans it, and runs
// instances of its components the way a host does, through the SDK's interfaces only.

#include "AaxHostObjects.h"
#include "SharedLibrary.h"

#include <AAX_IACFEffectParameters.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A loaded plug-in file: entry points looked up, ACFStartup called; ACFShutdown and unloading when
// destroyed (or earlier with unload()).
class AaxPluginFile
{
public:
    explicit AaxPluginFile (const std::string& path);
    ~AaxPluginFile();

    AaxPluginFile (const AaxPluginFile&) = delete;
    AaxPluginFile& operator= (const AaxPluginFile&) = delete;

    // Registers the plug-in (ACFRegisterPlugin) with a host collection and returns what it described.
    ScanResult scan (HostServices::Refusal refusal = HostServices::Refusal::nothing);

    // ACFCanUnloadNow: 0 once no object of the plug-in is alive.
    ACFRESULT canUnloadNow();
    uint64_t sdkVersion();

    // ACFShutdown, then unloads the library.
    void unload();

private:
    template <typename Function> Function entryPoint (const char* name) const;

    std::unique_ptr<SharedLibrary> library;
    HostRef<HostServices> services;
    bool started = false;
};

// One instance of an effect's component: created with the effect's parameter factory, initialised
// with a controller of the component's stem formats, its private data reset, ready to process.
class AaxPluginInstance
{
public:
    AaxPluginInstance (const ScannedEffect& effect, const ScannedComponent& component,
                       AAX_CSampleRate sampleRate = 48000.0f);
    ~AaxPluginInstance();

    AaxPluginInstance (const AaxPluginInstance&) = delete;
    AaxPluginInstance& operator= (const AaxPluginInstance&) = delete;

    // The plug-in's data model, for calls whose raw result a test looks at.
    AAX_IACFEffectParameters& parameters() const { return *effectParameters.get(); }
    const InstanceTraffic& traffic() const { return hostTraffic; }
    void forgetTraffic();

    int numParameters() const;
    std::string parameterId (int index) const;
    std::string parameterName (const std::string& id) const;
    std::string parameterShortName (const std::string& id, int length) const;
    double parameterValue (const std::string& id) const;

    // Sets a parameter as a host control does: the plug-in asks the host for the change, the host
    // answers with the value, then collects the plug-in's coefficient packets.
    void setParameter (const std::string& id, double normalizedValue);

    // Answers every change the plug-in has asked for, then lets it post its packets.
    void answerRequests();

    // The chunk's bytes (size, then data, as a host asks for them); throws on an error result.
    std::string chunk (AAX_CTypeID chunkId) const;
    AAX_Result setChunk (AAX_CTypeID chunkId, const std::string& data);

    int inputChannels() const { return numInputs; }
    int outputChannels() const { return numOutputs; }

    // Runs channel-major samples through the native process callback in place, one block for each
    // entry of `blockSizes` (repeated until the signal ends); the posted packets go in before each.
    void process (std::vector<std::vector<float>>& signal, const std::vector<int>& blockSizes);

private:
    void deliverPackets();

    InstanceTraffic hostTraffic;
    HostRef<HostController> controller;
    HostRef<AAX_IACFEffectParameters> effectParameters;
    AAX_CProcessProc processProc;
    int numInputs, numOutputs;

    std::vector<void*> context;
    std::vector<std::unique_ptr<std::max_align_t[]>> fieldData;
    std::map<AAX_CFieldIndex, std::pair<void*, uint32_t>> ports;
    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
    int32_t bufferLength = 0;
};

// Four-character codes as the SDK writes them ('juce').
constexpr AAX_CTypeID fourCharCode (const char (&code)[5])
{
    return (static_cast<AAX_CTypeID> (static_cast<unsigned char> (code[0])) << 24) |
           (static_cast<AAX_CTypeID> (static_cast<unsigned char> (code[1])) << 16) |
           (static_cast<AAX_CTypeID> (static_cast<unsigned char> (code[2])) << 8) |
           static_cast<AAX_CTypeID> (static_cast<unsigned char> (code[3]));
}
