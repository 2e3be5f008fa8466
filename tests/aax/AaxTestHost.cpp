/*
 * Drives a loaded AAX plug-in file and its component instances through the SDK's exported entry
 * points and interfaces. AaxPluginFile looks each entry point up by name, calls ACFStartup when
 * built and ACFShutdown before the library is dropped, and scans by registering the plug-in
 * against HostServices and reading what was described from the HostCollection it hands back.
 * AaxPluginInstance creates the effect's parameters with the scanned factory, initialises them
 * with a HostController given the instance's InstanceTraffic, and builds the context block of
 * fields the process callback reads. After each call that can raise parameter-change requests it
 * answers them and calls GenerateCoefficients; process then feeds the signal block by block,
 * delivering posted packets to data ports before each call of the native process procedure.
 */
#include "AaxTestHost.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace
{
using GetSdkVersionFunction = ACFRESULT (ACFAPICALLTYPE*) (acfUInt64*);

// Native hosts never hand a component more than this many samples at once.
constexpr int largestBlock = 1 << AAX_eAudioBufferLength_Max;

// Requests that answer requests would loop for ever; a plug-in needs one or two rounds.
constexpr int answerRounds = 8;

// Turns any result other than AAX_SUCCESS into a runtime_error naming the call and its code, so
// callers can chain SDK calls without testing each result.
void check (AAX_Result result, const char* what)
{
    if (result != AAX_SUCCESS)
        throw std::runtime_error (std::string (what) + " failed with " + std::to_string (result));
}

// Rounds the byte count up to whole max_align_t units so the block suits any field type: where
// that type is 16 bytes, 20 bytes give (20 + 15) / 16 = 2 units, 32 bytes. At least one unit is
// made, so a zero-size field still gets its own non-null block.
std::unique_ptr<std::max_align_t[]> zeroedBlock (uint32_t bytes)
{
    const auto count = (bytes + sizeof (std::max_align_t) - 1) / sizeof (std::max_align_t);
    return std::make_unique<std::max_align_t[]> (std::max<size_t> (count, 1)); // value-initialised: zero
}

int channelCount (const ScannedComponent& component, AAX_EProperty stemFormat)
{
    return AAX_STEM_FORMAT_CHANNEL_COUNT (static_cast<uint32_t> (component.property (stemFormat)));
}

// A chunk as the SDK lays it out: the header, then the data that runs on past the struct's end.
class ChunkBuffer
{
public:
    // Reserves at least one data byte, so data() points into the storage even for an empty chunk;
    // fSize starts as the size asked for.
    explicit ChunkBuffer (AAX_CTypeID chunkId, size_t dataSize) : storage (dataOffset + std::max<size_t> (dataSize, 1))
    {
        AAX_SPlugInChunkHeader header{};
        header.fChunkID = chunkId;
        header.fSize = static_cast<int32_t> (dataSize);
        std::memcpy (storage.data(), &header, sizeof (header));
    }

    AAX_SPlugInChunk* chunk() { return reinterpret_cast<AAX_SPlugInChunk*> (storage.data()); }
    char* data() { return storage.data() + dataOffset; }

    // Reads fSize back from the storage, where GetChunk may have rewritten it, so chunk() can
    // check what was written.
    int32_t writtenSize() const
    {
        AAX_SPlugInChunkHeader header{};
        std::memcpy (&header, storage.data(), sizeof (header));
        return header.fSize;
    }

private:
    // The data begins at fData's offset; the assertion ensures the header copied in fills exactly
    // the bytes before it.
    static constexpr size_t dataOffset = offsetof (AAX_SPlugInChunk, fData);
    static_assert (dataOffset == sizeof (AAX_SPlugInChunkHeader), "the header is the chunk's leading part");

    std::vector<char> storage;
};
} // namespace

//==================================================================================================
AaxPluginFile::AaxPluginFile (const std::string& path)
    : library (std::make_unique<SharedLibrary> (path)), services (new HostServices())
{
    // started is set only once ACFStartup has succeeded, so unload() calls ACFShutdown only for a
    // started file.
    check (entryPoint<ACFSTARTUPTYPE> ("ACFStartup") (services.get()), "ACFStartup");
    started = true;
}

AaxPluginFile::~AaxPluginFile() { unload(); }

// Throws logic_error once the library is unloaded and runtime_error when the name is not exported;
// otherwise casts the address to the entry point's function type.
template <typename Function> Function AaxPluginFile::entryPoint (const char* name) const
{
    if (library == nullptr)
        throw std::logic_error ("the plug-in file is unloaded");

    auto* address = library->symbol (name);
    if (address == nullptr)
        throw std::runtime_error (std::string ("the plug-in file does not export ") + name);

    return reinterpret_cast<Function> (address);
}

ScanResult AaxPluginFile::scan (HostServices::Refusal refusal)
{
    // The refusal applies only for the registration call and is put back to nothing right after
    // it, whatever the result.
    services->refusal = refusal;

    IACFPluginDefinition* definition = nullptr;
    ScanResult scanned;
    const auto result = entryPoint<ACFREGISTERPLUGINTYPE> ("ACFRegisterPlugin") (services.get(), &definition);
    services->refusal = HostServices::Refusal::nothing;

    // The definition may be null when registration failed; only a HostCollection yields a result,
    // otherwise the scan keeps no effects.
    if (definition != nullptr)
    {
        if (auto* collection = dynamic_cast<HostCollection*> (definition))
            scanned = collection->result();

        definition->Release();
    }

    // The registration's own result always wins, so a refused scan reports the error even when a
    // collection came back.
    scanned.result = result;
    return scanned;
}

ACFRESULT AaxPluginFile::canUnloadNow() { return entryPoint<ACFCANUNLOADNOWTYPE> ("ACFCanUnloadNow") (services.get()); }

uint64_t AaxPluginFile::sdkVersion()
{
    acfUInt64 version = 0;
    check (entryPoint<GetSdkVersionFunction> ("ACFGetSDKVersion") (&version), "ACFGetSDKVersion");
    return version;
}

void AaxPluginFile::unload()
{
    // Repeated calls do nothing: started is cleared and the library dropped, so the destructor
    // after an explicit unload() skips ACFShutdown and entryPoint is never reached on a null
    // library.
    if (started)
        entryPoint<ACFSHUTDOWNTYPE> ("ACFShutdown") (services.get());

    started = false;
    library.reset();
}

//==================================================================================================
AaxPluginInstance::AaxPluginInstance (const ScannedEffect& effect, const ScannedComponent& component,
                                      AAX_CSampleRate sampleRate)
    : processProc (component.processProc), numInputs (channelCount (component, AAX_eProperty_InputStemFormat)),
      numOutputs (channelCount (component, AAX_eProperty_OutputStemFormat))
{
    const auto inputFormat = static_cast<AAX_EStemFormat> (component.property (AAX_eProperty_InputStemFormat));
    const auto outputFormat = static_cast<AAX_EStemFormat> (component.property (AAX_eProperty_OutputStemFormat));
    // The controller is told the component's stem formats before the plug-in is initialised with
    // it.
    controller = HostRef<HostController> (new HostController (hostTraffic, sampleRate, inputFormat, outputFormat));

    // The factory's object starts uncounted: the interface query gives the host its one reference.
    const auto create =
        reinterpret_cast<AAXCreateObjectProc> (effect.procs.at (kAAX_ProcPtrID_Create_EffectParameters));
    IACFUnknown* created = create();
    if (created == nullptr ||
        created->QueryInterface (IID_IAAXEffectParametersV1, effectParameters.receive()) != ACF_OK)
        throw std::runtime_error ("the effect's parameter factory gave no effect parameters");

    // Initialisation can raise parameter-change requests; they are answered here, before any field
    // is built.
    check (effectParameters->Initialize (controller.get()), "Initialize");
    answerRequests();

    // Every channel buffer holds largestBlock samples, the most process() copies at once; the
    // pointer lists are taken after the buffers are sized so they stay valid.
    inputs.assign (static_cast<size_t> (numInputs), std::vector<float> (largestBlock));
    outputs.assign (static_cast<size_t> (numOutputs), std::vector<float> (largestBlock));
    for (auto& channel : inputs)
        inputPointers.push_back (channel.data());
    for (auto& channel : outputs)
        outputPointers.push_back (channel.data());

    AAX_CFieldIndex highestField = 0;
    for (const auto& field : component.fields)
        highestField = std::max (highestField, field.index);
    // One slot per index up to the highest used; fields 0, 1 and 4 give five slots, with 2 and 3
    // left null.
    context.assign (static_cast<size_t> (highestField) + 1, nullptr);

    for (const auto& field : component.fields)
    {
        auto& slot = context[static_cast<size_t> (field.index)];

        switch (field.kind)
        {
        case ContextField::Kind::audioIn:
            // The slot holds the address of the array of channel pointers, not a sample buffer.
            slot = inputPointers.data();
            break;
        case ContextField::Kind::audioOut:
            slot = outputPointers.data();
            break;
        case ContextField::Kind::bufferLength:
            // Points at the member process() rewrites before every block.
            slot = &bufferLength;
            break;

        case ContextField::Kind::dataInPort:
            // The block is owned by fieldData, whose unique_ptrs keep each address fixed as the
            // vector grows; ports records address and size for deliverPackets().
            fieldData.push_back (zeroedBlock (field.size));
            slot = fieldData.back().get();
            ports[field.index] = {slot, field.size};
            break;

        case ContextField::Kind::privateData:
            fieldData.push_back (zeroedBlock (field.size));
            slot = fieldData.back().get();
            // The plug-in writes the private data's starting state into the zeroed block.
            check (effectParameters->ResetFieldData (field.index, slot, field.size), "ResetFieldData");
            break;

        case ContextField::Kind::other:
            // Any other field kind stops the instance being built, so the callback never meets a
            // field this host did not fill.
            throw std::runtime_error ("the component asks for a field this host does not give");
        }
    }

    // Answers anything raised while the fields were reset, and lets the plug-in generate
    // coefficients for the finished instance.
    answerRequests();
}

AaxPluginInstance::~AaxPluginInstance()
{
    // The plug-in is uninitialised and released before the controller it was initialised with is
    // dropped.
    effectParameters->Uninitialize();
    effectParameters.reset();
    controller.reset();
}

void AaxPluginInstance::forgetTraffic()
{
    // Clears answered requests and touch and release counts only; pending requests and packets
    // stay.
    hostTraffic.answeredRequests.clear();
    hostTraffic.touches = hostTraffic.releases = 0;
}

int AaxPluginInstance::numParameters() const
{
    int32_t count = 0;
    check (effectParameters->GetNumberOfParameters (&count), "GetNumberOfParameters");
    return count;
}

std::string AaxPluginInstance::parameterId (int index) const
{
    HostString id;
    check (effectParameters->GetParameterIDFromIndex (index, &id), "GetParameterIDFromIndex");
    return id.text;
}

std::string AaxPluginInstance::parameterName (const std::string& id) const
{
    HostString name;
    check (effectParameters->GetParameterName (id.c_str(), &name), "GetParameterName");
    return name.text;
}

std::string AaxPluginInstance::parameterShortName (const std::string& id, int length) const
{
    HostString name;
    check (effectParameters->GetParameterNameOfLength (id.c_str(), &name, length), "GetParameterNameOfLength");
    return name.text;
}

double AaxPluginInstance::parameterValue (const std::string& id) const
{
    // A call that succeeds without writing the value leaves -1, outside the normalised range of 0
    // to 1.
    double value = -1.0;
    check (effectParameters->GetParameterNormalizedValue (id.c_str(), &value), "GetParameterNormalizedValue");
    return value;
}

void AaxPluginInstance::setParameter (const std::string& id, double normalizedValue)
{
    // The change is asked for, not applied, so the requests it raises are answered before
    // returning.
    check (effectParameters->SetParameterNormalizedValue (id.c_str(), normalizedValue), "SetParameterNormalizedValue");
    answerRequests();
}

void AaxPluginInstance::answerRequests()
{
    // Each round takes the whole queue, so requests raised while answering land in a fresh queue
    // for the next round; a request whose update raises another is done in two rounds, at most
    // answerRounds in all.
    for (int round = 0; round < answerRounds && !hostTraffic.setValueRequests.empty(); ++round)
    {
        const auto requests = std::exchange (hostTraffic.setValueRequests, {});

        for (const auto& [id, value] : requests)
        {
            check (effectParameters->UpdateParameterNormalizedValue (id.c_str(), value, AAX_eUpdateSource_Unspecified),
                   "UpdateParameterNormalizedValue");
            hostTraffic.answeredRequests.emplace_back (id, value);
        }
    }

    // Still asking after the last round means the requests never settle; this throws before
    // coefficients are generated.
    if (!hostTraffic.setValueRequests.empty())
        throw std::runtime_error ("the plug-in keeps asking for parameter changes");

    check (effectParameters->GenerateCoefficients(), "GenerateCoefficients");
}

// Asks for the size first, then hands a buffer of that size whose header says so; a written size
// from 0 up to it is accepted, so size 64 with 40 written returns 40 bytes.
std::string AaxPluginInstance::chunk (AAX_CTypeID chunkId) const
{
    uint32_t size = 0;
    check (effectParameters->GetChunkSize (chunkId, &size), "GetChunkSize");

    ChunkBuffer buffer (chunkId, size);
    check (effectParameters->GetChunk (chunkId, buffer.chunk()), "GetChunk");

    const auto written = buffer.writtenSize();
    if (written < 0 || static_cast<size_t> (written) > size)
        throw std::runtime_error ("the chunk's data is larger than the size the plug-in gave for it");

    return std::string (buffer.data(), static_cast<size_t> (written));
}

AAX_Result AaxPluginInstance::setChunk (AAX_CTypeID chunkId, const std::string& data)
{
    ChunkBuffer buffer (chunkId, data.size());
    std::copy (data.begin(), data.end(), buffer.data());

    // The raw result is returned rather than checked, so a test can see a refused chunk; requests
    // are still answered afterwards.
    const auto result = effectParameters->SetChunk (chunkId, buffer.chunk());
    answerRequests();
    return result;
}

void AaxPluginInstance::deliverPackets()
{
    for (auto& [index, packet] : hostTraffic.pendingPackets)
    {
        // at() throws for a packet whose index is no data port; at most the port's size is copied,
        // so a short packet leaves the port's tail as it was.
        const auto& [port, size] = ports.at (index);
        std::memcpy (port, packet.data(), std::min<size_t> (size, packet.size()));
    }

    hostTraffic.pendingPackets.clear();
}

void AaxPluginInstance::process (std::vector<std::vector<float>>& signal, const std::vector<int>& blockSizes)
{
    // The signal is processed in place, so it must have as many channels as the inputs, and inputs
    // and outputs must match.
    if (static_cast<int> (signal.size()) != numInputs || numInputs != numOutputs)
        throw std::invalid_argument ("the signal's channels do not match the component's stem formats");

    const auto length = signal.front().size();
    size_t start = 0;

    for (size_t block = 0; start < length; ++block)
    {
        // Block sizes repeat in turn: 100 samples with {64, 16} run as 64, 16, then 20, since the
        // last block is cut to what is left.
        const auto wanted = blockSizes[block % blockSizes.size()];
        if (wanted < 1 || wanted > largestBlock)
            throw std::invalid_argument ("block sizes run from 1 to " + std::to_string (largestBlock));

        const auto count = std::min (static_cast<size_t> (wanted), length - start);

        for (size_t c = 0; c < inputs.size(); ++c)
            std::copy_n (signal[c].begin() + static_cast<std::ptrdiff_t> (start), count, inputs[c].begin());

        // Set before the call, since the context's buffer-length slot points at this member.
        bufferLength = static_cast<int32_t> (count);
        // Posted packets reach their ports before every block, so changes take effect at block
        // boundaries.
        deliverPackets();

        // A range of one instance: the begin and end of an array holding the single context.
        void* const instances[] = {context.data()};
        processProc (instances, instances + 1);

        // Only this block's samples are copied back; anything further in the output buffers is
        // ignored.
        for (size_t c = 0; c < outputs.size(); ++c)
            std::copy_n (outputs[c].begin(), count, signal[c].begin() + static_cast<std::ptrdiff_t> (start));

        start += count;
    }
}
