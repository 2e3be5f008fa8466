#pragma once

// The host side of the AAX SDK's interfaces, as a host implements them: the services object handed
// to the plug-in file's entry points, the description objects a scan fills in (collection, effect
// and component descriptors, property maps), and the controller and automation delegate an
// instance talks back to. Only the SDK's interface headers are used; none of its library.

#include <AAX.h>
#include <AAX_Callbacks.h>
#include <AAX_IACFAutomationDelegate.h>
#include <AAX_IACFCollection.h>
#include <AAX_IACFComponentDescriptor.h>
#include <AAX_IACFController.h>
#include <AAX_IACFEffectDescriptor.h>
#include <AAX_IACFPropertyMap.h>
#include <AAX_IString.h>
#include <acfbaseapi.h>
#include <acfextras.h>
#include <acfresult.h>
#include <acfunknown.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The SDK's interfaces have no virtual destructor: their objects end through Release(), never by
// deleting an interface pointer, so the warning about it does not apply to the host's objects.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Reference counting and interface lookup shared by every host object. An object starts with one
// reference, its creator's; `Interface` is the newest version of the interface it implements, whose
// older versions are its bases, so one pointer answers for every version listed in `answers`.
template <typename Interface> class HostObject : public Interface
{
public:
    ACFRESULT ACFMETHODCALLTYPE QueryInterface (const acfIID& iid, void** out) override
    {
        if (iid == IID_IACFUnknown || answers (iid))
        {
            *out = static_cast<Interface*> (this);
            AddRef();
            return ACF_OK;
        }

        *out = nullptr;
        return ACF_E_NOINTERFACE;
    }

    acfUInt32 ACFMETHODCALLTYPE AddRef() override { return ++references; }

    acfUInt32 ACFMETHODCALLTYPE Release() override
    {
        const auto left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~HostObject() = default;
    virtual bool answers (const acfIID& iid) const = 0;

private:
    std::atomic<acfUInt32> references{1};
};

// A counted reference held by the host; releases on destruction.
template <typename T> class HostRef
{
public:
    HostRef() = default;
    explicit HostRef (T* adopted) : object (adopted) {}
    HostRef (const HostRef&) = delete;
    HostRef& operator= (const HostRef&) = delete;
    HostRef (HostRef&& other) noexcept : object (std::exchange (other.object, nullptr)) {}
    HostRef& operator= (HostRef&& other) noexcept
    {
        reset();
        object = std::exchange (other.object, nullptr);
        return *this;
    }
    ~HostRef() { reset(); }

    void reset()
    {
        if (object != nullptr)
            std::exchange (object, nullptr)->Release();
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

    // For the interface-query calls, which write an already counted pointer.
    void** receive()
    {
        reset();
        return reinterpret_cast<void**> (&object);
    }

private:
    T* object = nullptr;
};

// The text object the plug-in writes names and identifiers into.
class HostString : public AAX_IString
{
public:
    HostString() = default;
    explicit HostString (std::string initial) : text (std::move (initial)) {}

    uint32_t Length() const override { return static_cast<uint32_t> (text.size()); }
    uint32_t MaxLength() const override { return 1024; }
    const char* Get() const override { return text.c_str(); }
    void Set (const char* newText) override { text = newText != nullptr ? newText : ""; }
    AAX_IString& operator= (const AAX_IString& other) override { return *this = other.Get(); }
    AAX_IString& operator= (const char* newText) override
    {
        Set (newText);
        return *this;
    }

    std::string text;
};

class HostPropertyMap final : public HostObject<AAX_IACFPropertyMap_V3>
{
public:
    AAX_CBoolean GetProperty (AAX_EProperty property, AAX_CPropertyValue* value) const override;
    AAX_Result AddProperty (AAX_EProperty property, AAX_CPropertyValue value) override;
    AAX_Result RemoveProperty (AAX_EProperty property) override;
    AAX_Result AddPropertyWithIDArray (AAX_EProperty, const AAX_SPlugInIdentifierTriad*, uint32_t) override;
    AAX_CBoolean GetPropertyWithIDArray (AAX_EProperty, const AAX_SPlugInIdentifierTriad**, uint32_t*) const override;
    AAX_CBoolean GetProperty64 (AAX_EProperty property, AAX_CPropertyValue64* value) const override;
    AAX_Result AddProperty64 (AAX_EProperty property, AAX_CPropertyValue64 value) override;

    std::map<AAX_EProperty, AAX_CPropertyValue64> properties;

private:
    bool answers (const acfIID& iid) const override;
};

// One field of a component's algorithm context, as the component's description declares it.
struct ContextField
{
    enum class Kind
    {
        audioIn,
        audioOut,
        bufferLength,
        dataInPort,
        privateData,
        other
    };

    AAX_CFieldIndex index;
    Kind kind;
    uint32_t size;
};

// What a host keeps of one component (one pair of stem formats) of an effect.
struct ScannedComponent
{
    std::map<AAX_EProperty, AAX_CPropertyValue64> properties; // those given with the process callback
    std::vector<ContextField> fields;
    AAX_CProcessProc processProc = nullptr;
    int nativeProcessProcs = 0;
    int meterFields = 0, midiNodes = 0, sideChainInputs = 0, auxOutputStems = 0;

    // The property's value; throws std::out_of_range when the component does not have it.
    AAX_CPropertyValue64 property (AAX_EProperty which) const { return properties.at (which); }
};

struct ScannedEffect
{
    std::string identifier;
    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::map<AAX_CProcPtrID, void*> procs;
    std::vector<ScannedComponent> components;
    int meterDescriptions = 0, controlMidiNodes = 0;
};

struct ScanResult
{
    AAX_Result result = AAX_SUCCESS;
    std::string manufacturer;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
    std::vector<ScannedEffect> effects;
};

class HostComponentDescriptor final : public HostObject<AAX_IACFComponentDescriptor>
{
public:
    AAX_Result Clear() override;
    AAX_Result AddReservedField (AAX_CFieldIndex index, uint32_t) override;
    AAX_Result AddAudioIn (AAX_CFieldIndex index) override;
    AAX_Result AddAudioOut (AAX_CFieldIndex index) override;
    AAX_Result AddAudioBufferLength (AAX_CFieldIndex index) override;
    AAX_Result AddSampleRate (AAX_CFieldIndex index) override;
    AAX_Result AddClock (AAX_CFieldIndex index) override;
    AAX_Result AddSideChainIn (AAX_CFieldIndex index) override;
    AAX_Result AddDataInPort (AAX_CFieldIndex index, uint32_t packetSize, AAX_EDataInPortType) override;
    AAX_Result AddAuxOutputStem (AAX_CFieldIndex index, int32_t, const char[]) override;
    AAX_Result AddPrivateData (AAX_CFieldIndex index, int32_t dataSize, uint32_t) override;
    AAX_Result AddDmaInstance (AAX_CFieldIndex index, AAX_IDma::EMode) override;
    AAX_Result AddMIDINode (AAX_CFieldIndex index, AAX_EMIDINodeType, const char[], uint32_t) override;
    AAX_Result AddProcessProc_Native (AAX_CProcessProc processProc, IACFUnknown* properties, AAX_CInstanceInitProc,
                                      AAX_CBackgroundProc, AAX_CSelector* processProcId) override;
    AAX_Result AddProcessProc_TI (const char[], const char[], IACFUnknown*, const char[], const char[],
                                  AAX_CSelector*) override;
    AAX_Result AddMeters (AAX_CFieldIndex index, const AAX_CTypeID*, const uint32_t) override;

    ScannedComponent component;

private:
    bool answers (const acfIID& iid) const override;
    AAX_Result addField (AAX_CFieldIndex index, ContextField::Kind kind, uint32_t size = 0);
};

class HostEffectDescriptor final : public HostObject<AAX_IACFEffectDescriptor_V2>
{
public:
    AAX_Result AddComponent (IACFUnknown* componentDescriptor) override;
    AAX_Result AddName (const char* name) override;
    AAX_Result AddCategory (uint32_t category) override;
    AAX_Result AddCategoryBypassParameter (uint32_t, AAX_CParamID) override;
    AAX_Result AddProcPtr (void* procPtr, AAX_CProcPtrID procId) override;
    AAX_Result SetProperties (IACFUnknown*) override;
    AAX_Result AddResourceInfo (AAX_EResourceType, const char*) override;
    AAX_Result AddMeterDescription (AAX_CTypeID, const char*, IACFUnknown*) override;
    AAX_Result AddControlMIDINode (AAX_CTypeID, AAX_EMIDINodeType, const char[], uint32_t) override;

    ScannedEffect effect;
    std::vector<HostRef<HostComponentDescriptor>> components;

private:
    bool answers (const acfIID& iid) const override;
};

class HostCollection final : public HostObject<AAX_IACFCollection>
{
public:
    ACFRESULT ACFMETHODCALLTYPE DefineAttribute (const acfUID&, const acfUID&, const void*, acfUInt32) override;
    ACFRESULT ACFMETHODCALLTYPE GetAttributeInfo (const acfUID&, acfUID*, acfUInt32*) override;
    ACFRESULT ACFMETHODCALLTYPE CopyAttribute (const acfUID&, const acfUID&, void*, acfUInt32) override;
    ACFRESULT ACFMETHODCALLTYPE InitializePlugin (const acfUID&, acfUInt32, acfUInt32, const acfWChar*, const acfUID&,
                                                  const acfWChar*, acfUInt32, acfBool) override;

    AAX_Result AddEffect (const char* effectId, IACFUnknown* effectDescriptor) override;
    AAX_Result SetManufacturerName (const char* name) override;
    AAX_Result AddPackageName (const char* name) override;
    AAX_Result SetPackageVersion (uint32_t version) override;
    AAX_Result SetProperties (IACFUnknown*) override;

    // Everything described so far, the effects with their components.
    ScanResult result() const;

private:
    bool answers (const acfIID& iid) const override;

    ScanResult described;
    std::vector<std::pair<std::string, HostRef<HostEffectDescriptor>>> effects;
};

// The object the plug-in file's entry points receive: it creates the description objects.
class HostServices final : public HostObject<IACFComponentFactory>
{
public:
    // What the host fails to create, so that the plug-in's description has nowhere to go.
    enum class Refusal
    {
        nothing,
        collection,
        effectDescriptor
    };

    Refusal refusal = Refusal::nothing;

    ACFRESULT ACFMETHODCALLTYPE CreateComponent (const acfUID& componentId, IACFUnknown* outer, const acfIID& iid,
                                                 void** out) override;
    ACFRESULT ACFMETHODCALLTYPE CreateInstance (const acfCLSID&, IACFUnknown*, const acfIID&, void** out) override;
    ACFRESULT ACFMETHODCALLTYPE GetClassFactory (const acfCLSID&, const acfIID&, void** out) override;
    ACFRESULT ACFMETHODCALLTYPE FindDefinition (const acfUID&, const acfIID&, IACFDefinition** out) override;
    ACFRESULT ACFMETHODCALLTYPE EnumDefinitions (const acfUID&, IACFEnumDefinitions** out) override;

private:
    bool answers (const acfIID& iid) const override;
};

// What the host learns from one instance through its controller and automation delegate.
struct InstanceTraffic
{
    std::vector<std::pair<std::string, double>> setValueRequests; // not yet answered
    std::vector<std::pair<std::string, double>> answeredRequests;
    std::map<std::string, double> currentValues; // the host's view of every parameter
    std::set<std::string> registeredParameters;
    std::map<AAX_CFieldIndex, std::vector<char>> pendingPackets; // delivered before the next block
    int touches = 0, releases = 0;
};

class HostAutomationDelegate final : public HostObject<AAX_IACFAutomationDelegate>
{
public:
    explicit HostAutomationDelegate (InstanceTraffic& trafficToRecord) : traffic (trafficToRecord) {}

    AAX_Result RegisterParameter (AAX_CParamID id) override;
    AAX_Result UnregisterParameter (AAX_CParamID id) override;
    AAX_Result PostSetValueRequest (AAX_CParamID id, double normalizedValue) const override;
    AAX_Result PostCurrentValue (AAX_CParamID id, double normalizedValue) const override;
    AAX_Result PostTouchRequest (AAX_CParamID id) override;
    AAX_Result PostReleaseRequest (AAX_CParamID id) override;
    AAX_Result GetTouchState (AAX_CParamID id, AAX_CBoolean* touched) override;

private:
    bool answers (const acfIID& iid) const override;

    InstanceTraffic& traffic;
};

// The host's controller for one instance: its rate and stem formats, and the packets it posts.
class HostController final : public HostObject<AAX_IACFController_V5>
{
public:
    HostController (InstanceTraffic& trafficToRecord, AAX_CSampleRate rate, AAX_EStemFormat input,
                    AAX_EStemFormat output);

    AAX_Result GetEffectID (AAX_IString* effectId) const override;
    AAX_Result GetSampleRate (AAX_CSampleRate* rate) const override;
    AAX_Result GetInputStemFormat (AAX_EStemFormat* format) const override;
    AAX_Result GetOutputStemFormat (AAX_EStemFormat* format) const override;
    AAX_Result GetSignalLatency (int32_t* samples) const override;
    AAX_Result GetCycleCount (AAX_EProperty, AAX_CPropertyValue*) const override;
    AAX_Result GetTODLocation (AAX_CTimeOfDay* location) const override;
    AAX_Result SetSignalLatency (int32_t samples) override;
    AAX_Result SetCycleCount (AAX_EProperty*, AAX_CPropertyValue*, int32_t) override;
    AAX_Result PostPacket (AAX_CFieldIndex index, const void* payload, uint32_t size) override;
    AAX_Result GetCurrentMeterValue (AAX_CTypeID, float*) const override;
    AAX_Result GetMeterPeakValue (AAX_CTypeID, float*) const override;
    AAX_Result ClearMeterPeakValue (AAX_CTypeID) const override;
    AAX_Result GetMeterClipped (AAX_CTypeID, AAX_CBoolean*) const override;
    AAX_Result ClearMeterClipped (AAX_CTypeID) const override;
    AAX_Result GetMeterCount (uint32_t* count) const override;
    AAX_Result GetNextMIDIPacket (AAX_CFieldIndex*, AAX_CMidiPacket*) override;
    AAX_Result SendNotification (AAX_CTypeID, const void*, uint32_t) override;
    AAX_Result GetHybridSignalLatency (int32_t* samples) const override;
    AAX_Result GetCurrentAutomationTimestamp (AAX_CTransportCounter* timestamp) const override;
    AAX_Result GetHostName (AAX_IString* name) const override;
    AAX_Result GetPlugInTargetPlatform (AAX_CTargetPlatform* platform) const override;
    AAX_Result GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const override;
    AAX_Result GetInstanceGroupID (AAX_CInstanceGroupID* group) const override;
    AAX_Result RegisterForNotification (AAX_CTypeID, const IACFUnknown*) override;
    AAX_Result GetInstanceID (AAX_CInstanceID* id) const override;

    ACFRESULT ACFMETHODCALLTYPE QueryInterface (const acfIID& iid, void** out) override;

    int32_t latency = 0;

private:
    ~HostController() override;
    bool answers (const acfIID& iid) const override;

    InstanceTraffic& traffic;
    HostAutomationDelegate* automation;
    AAX_CSampleRate sampleRate;
    AAX_EStemFormat inputFormat, outputFormat;
};

#pragma GCC diagnostic pop
