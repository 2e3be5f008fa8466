// The one translation unit of the host that defines the SDK's interface identifiers.
#define INITACFIDS

#include "AaxHostObjects.h"

#include <AAX_Errors.h>
#include <AAX_UIDs.h>

namespace
{
// Where a plug-in must see "no such thing" rather than a value; the SDK's own answer to it.
constexpr AAX_Result unimplemented = AAX_ERROR_UNIMPLEMENTED;

// A new host object, handed out as the interface asked for; the creator's reference ends here.
template <typename Object> ACFRESULT create (const acfIID& iid, void** out)
{
    // The new object starts with the creator's single reference, held here. On success
    // QueryInterface adds the caller's reference, and this HostRef drops the creator's one on
    // return, so the caller's count alone keeps the object alive.
    HostRef<Object> object (new Object());
    // On ACF_E_NOINTERFACE, *out is null and the object is deleted when `object` goes out of
    // scope.
    return object->QueryInterface (iid, out);
}
} // namespace

//==================================================================================================
bool HostPropertyMap::answers (const acfIID& iid) const
{
    // The header has the V3 interface derive from the older versions, so one pointer answers for
    // all three.
    return iid == IID_IAAXPropertyMapV1 || iid == IID_IAAXPropertyMapV2 || iid == IID_IAAXPropertyMapV3;
}

// Values are stored at 64 bits and are narrowed here by static_cast to AAX_CPropertyValue.
AAX_CBoolean HostPropertyMap::GetProperty (AAX_EProperty property, AAX_CPropertyValue* value) const
{
    const auto found = properties.find (property);
    // When the property is absent, *value is left untouched.
    if (found == properties.end())
        return false;

    *value = static_cast<AAX_CPropertyValue> (found->second);
    return true;
}

AAX_Result HostPropertyMap::AddProperty (AAX_EProperty property, AAX_CPropertyValue value)
{
    // AddProperty and AddProperty64 write the same map, so the last call for a property wins
    // whatever its width.
    properties[property] = value;
    return AAX_SUCCESS;
}

AAX_Result HostPropertyMap::RemoveProperty (AAX_EProperty property)
{
    // Erasing an absent property does nothing and still reports success.
    properties.erase (property);
    return AAX_SUCCESS;
}

AAX_Result HostPropertyMap::AddPropertyWithIDArray (AAX_EProperty, const AAX_SPlugInIdentifierTriad*, uint32_t)
{
    // Properties given with ID arrays are not kept, so GetPropertyWithIDArray never finds one and
    // leaves its outputs untouched.
    return unimplemented;
}

AAX_CBoolean HostPropertyMap::GetPropertyWithIDArray (AAX_EProperty, const AAX_SPlugInIdentifierTriad**,
                                                      uint32_t*) const
{
    return false;
}

// Returns the stored value at its full width, including values that came through AddProperty.
AAX_CBoolean HostPropertyMap::GetProperty64 (AAX_EProperty property, AAX_CPropertyValue64* value) const
{
    const auto found = properties.find (property);
    if (found == properties.end())
        return false;

    *value = found->second;
    return true;
}

AAX_Result HostPropertyMap::AddProperty64 (AAX_EProperty property, AAX_CPropertyValue64 value)
{
    properties[property] = value;
    return AAX_SUCCESS;
}

//==================================================================================================
bool HostComponentDescriptor::answers (const acfIID& iid) const { return iid == IID_IAAXComponentDescriptorV1; }

AAX_Result HostComponentDescriptor::addField (AAX_CFieldIndex index, ContextField::Kind kind, uint32_t size)
{
    // Negative indices are refused before the duplicate scan.
    if (index < 0)
        return AAX_ERROR_INVALID_FIELD_INDEX;

    // An index already used is refused whatever kind of field holds it. For example, AddAudioIn
    // (0) followed by AddAudioOut (0) makes the second call return AAX_ERROR_INVALID_FIELD_INDEX,
    // and only the audio input is recorded.
    for (const auto& field : component.fields)
        if (field.index == index)
            return AAX_ERROR_INVALID_FIELD_INDEX;

    // Fields are kept in call order, not index order. Size stays 0 except for data-in ports and
    // private data.
    component.fields.push_back ({index, kind, size});
    return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::Clear()
{
    // Resets the whole ScannedComponent, not only its fields: properties, process callback and
    // every counter go too.
    component = {};
    return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddReservedField (AAX_CFieldIndex index, uint32_t)
{
    // The reserved size argument is dropped, and the field is recorded with size 0.
    return addField (index, ContextField::Kind::other);
}

AAX_Result HostComponentDescriptor::AddAudioIn (AAX_CFieldIndex index)
{
    return addField (index, ContextField::Kind::audioIn);
}

AAX_Result HostComponentDescriptor::AddAudioOut (AAX_CFieldIndex index)
{
    return addField (index, ContextField::Kind::audioOut);
}

AAX_Result HostComponentDescriptor::AddAudioBufferLength (AAX_CFieldIndex index)
{
    return addField (index, ContextField::Kind::bufferLength);
}

AAX_Result HostComponentDescriptor::AddSampleRate (AAX_CFieldIndex index)
{
    return addField (index, ContextField::Kind::other);
}

AAX_Result HostComponentDescriptor::AddClock (AAX_CFieldIndex index)
{
    return addField (index, ContextField::Kind::other);
}

AAX_Result HostComponentDescriptor::AddSideChainIn (AAX_CFieldIndex index)
{
    // Side-chain inputs, aux output stems, MIDI nodes and meters are counted per call, in addition
    // to their field entries.
    ++component.sideChainInputs;
    return addField (index, ContextField::Kind::other);
}

AAX_Result HostComponentDescriptor::AddDataInPort (AAX_CFieldIndex index, uint32_t packetSize, AAX_EDataInPortType)
{
    // The packet size becomes the field's size.
    return addField (index, ContextField::Kind::dataInPort, packetSize);
}

AAX_Result HostComponentDescriptor::AddAuxOutputStem (AAX_CFieldIndex index, int32_t, const char[])
{
    ++component.auxOutputStems;
    return addField (index, ContextField::Kind::other);
}

AAX_Result HostComponentDescriptor::AddPrivateData (AAX_CFieldIndex index, int32_t dataSize, uint32_t)
{
    // Zero or negative sizes give AAX_ERROR_INVALID_ARGUMENT before the index is looked at, so a
    // bad size wins over a bad index.
    if (dataSize <= 0)
        return AAX_ERROR_INVALID_ARGUMENT;

    // After the check dataSize is positive, so the cast to uint32_t keeps its value.
    return addField (index, ContextField::Kind::privateData, static_cast<uint32_t> (dataSize));
}

AAX_Result HostComponentDescriptor::AddDmaInstance (AAX_CFieldIndex index, AAX_IDma::EMode)
{
    return addField (index, ContextField::Kind::other);
}

AAX_Result HostComponentDescriptor::AddMIDINode (AAX_CFieldIndex index, AAX_EMIDINodeType, const char[], uint32_t)
{
    ++component.midiNodes;
    return addField (index, ContextField::Kind::other);
}

AAX_Result HostComponentDescriptor::AddProcessProc_Native (AAX_CProcessProc processProc, IACFUnknown* properties,
                                                           AAX_CInstanceInitProc, AAX_CBackgroundProc,
                                                           AAX_CSelector* processProcId)
{
    // A null callback is refused before anything is recorded.
    if (processProc == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The properties as they are now: the plug-in may go on to change its map for other callbacks.
    if (auto* map = dynamic_cast<HostPropertyMap*> (properties))
        component.properties = map->properties;

    // A later call replaces the stored callback while the count records every call. If
    // `properties` is null or not a HostPropertyMap, the dynamic_cast yields null and the earlier
    // properties stay.
    component.processProc = processProc;
    ++component.nativeProcessProcs;

    // The selector is the 1-based call count: the first native callback gets 1 and the second gets
    // 2.
    if (processProcId != nullptr)
        *processProcId = static_cast<AAX_CSelector> (component.nativeProcessProcs);

    return AAX_SUCCESS;
}

AAX_Result HostComponentDescriptor::AddProcessProc_TI (const char[], const char[], IACFUnknown*, const char[],
                                                       const char[], AAX_CSelector*)
{
    // TI callbacks are not supported, and nothing is recorded.
    return unimplemented;
}

AAX_Result HostComponentDescriptor::AddMeters (AAX_CFieldIndex index, const AAX_CTypeID*, const uint32_t)
{
    // Counted once per call, however many meter IDs are passed.
    ++component.meterFields;
    return addField (index, ContextField::Kind::other);
}

//==================================================================================================
bool HostEffectDescriptor::answers (const acfIID& iid) const
{
    // V2 derives from V1, so both queries get the same pointer.
    return iid == IID_IAAXEffectDescriptorV1 || iid == IID_IAAXEffectDescriptorV2;
}

AAX_Result HostEffectDescriptor::AddComponent (IACFUnknown* componentDescriptor)
{
    // dynamic_cast yields null both for a null pointer and for a descriptor this host did not
    // create, so both get AAX_ERROR_NULL_ARGUMENT.
    auto* component = dynamic_cast<HostComponentDescriptor*> (componentDescriptor);
    if (component == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // The HostRef will release one reference, so the effect takes its own. The plug-in may then
    // release its reference, and the component stays alive. The descriptor is held by pointer, so
    // later additions to it still show up in result().
    component->AddRef();
    components.emplace_back (component);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddName (const char* name)
{
    // Names are kept in call order, with duplicates.
    effect.names.emplace_back (name);
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddCategory (uint32_t category)
{
    effect.categories.push_back (category);
    return AAX_SUCCESS;
}

// Bypass parameters, effect properties and resource info are accepted and dropped.
AAX_Result HostEffectDescriptor::AddCategoryBypassParameter (uint32_t, AAX_CParamID) { return AAX_SUCCESS; }

AAX_Result HostEffectDescriptor::AddProcPtr (void* procPtr, AAX_CProcPtrID procId)
{
    // One pointer per proc ID; a repeated ID replaces the earlier pointer.
    effect.procs[procId] = procPtr;
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::SetProperties (IACFUnknown*) { return AAX_SUCCESS; }

AAX_Result HostEffectDescriptor::AddResourceInfo (AAX_EResourceType, const char*) { return AAX_SUCCESS; }

AAX_Result HostEffectDescriptor::AddMeterDescription (AAX_CTypeID, const char*, IACFUnknown*)
{
    ++effect.meterDescriptions;
    return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddControlMIDINode (AAX_CTypeID, AAX_EMIDINodeType, const char[], uint32_t)
{
    ++effect.controlMidiNodes;
    return AAX_SUCCESS;
}

//==================================================================================================
bool HostCollection::answers (const acfIID& iid) const
{
    // Besides the collection interface, the object answers the plug-in and general definition
    // interfaces it derives from.
    return iid == IID_IAAXCollectionV1 || iid == IID_IACFPluginDefinition || iid == IID_IACFDefinition;
}

ACFRESULT HostCollection::DefineAttribute (const acfUID&, const acfUID&, const void*, acfUInt32)
{
    // None of the attribute or plug-in definition calls are implemented.
    return ACF_E_NOTIMPL;
}

ACFRESULT HostCollection::GetAttributeInfo (const acfUID&, acfUID*, acfUInt32*) { return ACF_E_NOTIMPL; }

ACFRESULT HostCollection::CopyAttribute (const acfUID&, const acfUID&, void*, acfUInt32) { return ACF_E_NOTIMPL; }

ACFRESULT HostCollection::InitializePlugin (const acfUID&, acfUInt32, acfUInt32, const acfWChar*, const acfUID&,
                                            const acfWChar*, acfUInt32, acfBool)
{
    return ACF_E_NOTIMPL;
}

AAX_Result HostCollection::AddEffect (const char* effectId, IACFUnknown* effectDescriptor)
{
    auto* descriptor = dynamic_cast<HostEffectDescriptor*> (effectDescriptor);
    // A null identifier, a null descriptor and a foreign descriptor are all refused with the same
    // result.
    if (effectId == nullptr || descriptor == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // Same reference pattern as AddComponent: the collection's HostRef owns this extra reference.
    descriptor->AddRef();
    // Effects are kept in call order, and repeated identifiers are not merged.
    effects.emplace_back (effectId, HostRef<HostEffectDescriptor> (descriptor));
    return AAX_SUCCESS;
}

AAX_Result HostCollection::SetManufacturerName (const char* name)
{
    // The last name set wins.
    described.manufacturer = name;
    return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName (const char* name)
{
    described.packageNames.emplace_back (name);
    return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion (uint32_t version)
{
    described.packageVersion = version;
    return AAX_SUCCESS;
}

AAX_Result HostCollection::SetProperties (IACFUnknown*) { return AAX_SUCCESS; }

// Builds a copy, so the result stays valid after every host object is released. Each effect takes
// its identifier from AddEffect and its components in AddComponent order. The descriptor's own
// `effect.components` is never filled, so the list starts empty. A descriptor added twice appears
// twice, once under each identifier.
ScanResult HostCollection::result() const
{
    auto scan = described;

    for (const auto& [identifier, descriptor] : effects)
    {
        auto effect = descriptor->effect;
        effect.identifier = identifier;

        for (const auto& component : descriptor->components)
            effect.components.push_back (component->component);

        scan.effects.push_back (effect);
    }

    return scan;
}

//==================================================================================================
bool HostServices::answers (const acfIID& iid) const { return iid == IID_IACFComponentFactory; }

ACFRESULT HostServices::CreateComponent (const acfUID& componentId, IACFUnknown* outer, const acfIID& iid, void** out)
{
    *out = nullptr;

    // Aggregation is refused, and *out has already been set to null for every failing path.
    if (outer != nullptr)
        return ACF_CLASS_E_NOAGGREGATION;

    // With refusal set to collection, a collection request falls through every branch to
    // ACF_CLASS_E_CLASSNOTAVAILABLE, the same answer as for an unknown ID. The plug-in then has
    // nowhere to write its description.
    if (componentId == AAXCompID_AAXCollection && refusal != Refusal::collection)
        return create<HostCollection> (iid, out);

    if (componentId == AAXCompID_AAXEffectDescriptor && refusal != Refusal::effectDescriptor)
        return create<HostEffectDescriptor> (iid, out);

    // Component descriptors and property maps are created whatever `refusal` holds.
    if (componentId == AAXCompID_AAXComponentDescriptor)
        return create<HostComponentDescriptor> (iid, out);

    if (componentId == AAXCompID_AAXPropertyMap)
        return create<HostPropertyMap> (iid, out);

    return ACF_CLASS_E_CLASSNOTAVAILABLE;
}

ACFRESULT HostServices::CreateInstance (const acfCLSID&, IACFUnknown*, const acfIID&, void** out)
{
    *out = nullptr;
    // The remaining factory methods null their output and report not implemented.
    return ACF_E_NOTIMPL;
}

ACFRESULT HostServices::GetClassFactory (const acfCLSID&, const acfIID&, void** out)
{
    *out = nullptr;
    return ACF_E_NOTIMPL;
}

ACFRESULT HostServices::FindDefinition (const acfUID&, const acfIID&, IACFDefinition** out)
{
    *out = nullptr;
    return ACF_E_NOTIMPL;
}

ACFRESULT HostServices::EnumDefinitions (const acfUID&, IACFEnumDefinitions** out)
{
    *out = nullptr;
    return ACF_E_NOTIMPL;
}

//==================================================================================================
bool HostAutomationDelegate::answers (const acfIID& iid) const { return iid == IID_IAAXAutomationDelegateV1; }

AAX_Result HostAutomationDelegate::RegisterParameter (AAX_CParamID id)
{
    // A set, so registering twice keeps one entry, and unregistering an unknown ID does nothing.
    traffic.registeredParameters.insert (id);
    return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::UnregisterParameter (AAX_CParamID id)
{
    traffic.registeredParameters.erase (id);
    return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostSetValueRequest (AAX_CParamID id, double normalizedValue) const
{
    // The traffic is held by reference, so const methods can still record into it. Requests queue
    // in arrival order, with duplicates.
    traffic.setValueRequests.emplace_back (id, normalizedValue);
    return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostCurrentValue (AAX_CParamID id, double normalizedValue) const
{
    // Only the last value posted for each parameter is kept.
    traffic.currentValues[id] = normalizedValue;
    return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostTouchRequest (AAX_CParamID)
{
    // Touches and releases are counted across all parameters, not per parameter. GetTouchState
    // always reports untouched.
    ++traffic.touches;
    return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::PostReleaseRequest (AAX_CParamID)
{
    ++traffic.releases;
    return AAX_SUCCESS;
}

AAX_Result HostAutomationDelegate::GetTouchState (AAX_CParamID, AAX_CBoolean* touched)
{
    *touched = false;
    return AAX_SUCCESS;
}

//==================================================================================================
HostController::HostController (InstanceTraffic& trafficToRecord, AAX_CSampleRate rate, AAX_EStemFormat input,
                                AAX_EStemFormat output)
    : traffic (trafficToRecord), automation (new HostAutomationDelegate (trafficToRecord)), sampleRate (rate),
      inputFormat (input), outputFormat (output)
{
}

// Drops the delegate's creator reference. The delegate may live on through references the plug-in
// holds, and it writes to the same InstanceTraffic, which must outlive both objects.
HostController::~HostController() { automation->Release(); }

bool HostController::answers (const acfIID& iid) const
{
    return iid == IID_IAAXControllerV1 || iid == IID_IAAXControllerV2 || iid == IID_IAAXControllerV3 ||
           iid == IID_IAAXControllerV4 || iid == IID_IAAXControllerV5;
}

ACFRESULT HostController::QueryInterface (const acfIID& iid, void** out)
{
    // A delegate query returns the delegate object itself, with its count raised, rather than the
    // controller. Every other IID goes to the shared lookup.
    if (iid == IID_IAAXAutomationDelegateV1)
        return automation->QueryInterface (iid, out);

    return HostObject::QueryInterface (iid, out);
}

AAX_Result HostController::GetEffectID (AAX_IString*) const { return unimplemented; }

AAX_Result HostController::GetSampleRate (AAX_CSampleRate* rate) const
{
    *rate = sampleRate;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetInputStemFormat (AAX_EStemFormat* format) const
{
    *format = inputFormat;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat (AAX_EStemFormat* format) const
{
    *format = outputFormat;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetSignalLatency (int32_t* samples) const
{
    *samples = latency;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetCycleCount (AAX_EProperty, AAX_CPropertyValue*) const { return unimplemented; }

AAX_Result HostController::GetTODLocation (AAX_CTimeOfDay* location) const
{
    *location = 0;
    return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency (int32_t samples)
{
    latency = samples;
    return AAX_SUCCESS;
}

AAX_Result HostController::SetCycleCount (AAX_EProperty*, AAX_CPropertyValue*, int32_t) { return AAX_SUCCESS; }

AAX_Result HostController::PostPacket (AAX_CFieldIndex index, const void* payload, uint32_t size)
{
    const auto* bytes = static_cast<const char*> (payload);
    // The bytes are copied, so the plug-in may reuse its buffer. A later packet for the same field
    // replaces one still pending.
    traffic.pendingPackets[index].assign (bytes, bytes + size);
    return AAX_SUCCESS;
}

// Meter queries are unimplemented, and GetMeterCount reports no meters.
AAX_Result HostController::GetCurrentMeterValue (AAX_CTypeID, float*) const { return unimplemented; }

AAX_Result HostController::GetMeterPeakValue (AAX_CTypeID, float*) const { return unimplemented; }

AAX_Result HostController::ClearMeterPeakValue (AAX_CTypeID) const { return unimplemented; }

AAX_Result HostController::GetMeterClipped (AAX_CTypeID, AAX_CBoolean*) const { return unimplemented; }

AAX_Result HostController::ClearMeterClipped (AAX_CTypeID) const { return unimplemented; }

AAX_Result HostController::GetMeterCount (uint32_t* count) const
{
    *count = 0;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetNextMIDIPacket (AAX_CFieldIndex*, AAX_CMidiPacket*) { return unimplemented; }

// Notifications and notification registrations are accepted and discarded.
AAX_Result HostController::SendNotification (AAX_CTypeID, const void*, uint32_t) { return AAX_SUCCESS; }

AAX_Result HostController::GetHybridSignalLatency (int32_t* samples) const
{
    *samples = 0;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetCurrentAutomationTimestamp (AAX_CTransportCounter* timestamp) const
{
    *timestamp = 0;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetHostName (AAX_IString* name) const
{
    // Set copies the text into the plug-in's string object.
    name->Set ("Tarnovell test host");
    return AAX_SUCCESS;
}

AAX_Result HostController::GetPlugInTargetPlatform (AAX_CTargetPlatform* platform) const
{
    *platform = kAAX_eTargetPlatform_Native;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetIsAudioSuite (AAX_CBoolean* isAudioSuite) const
{
    *isAudioSuite = false;
    return AAX_SUCCESS;
}

AAX_Result HostController::GetInstanceGroupID (AAX_CInstanceGroupID* group) const
{
    *group = 0;
    return AAX_SUCCESS;
}

AAX_Result HostController::RegisterForNotification (AAX_CTypeID, const IACFUnknown*) { return AAX_SUCCESS; }

AAX_Result HostController::GetInstanceID (AAX_CInstanceID* id) const
{
    *id = 1;
    return AAX_SUCCESS;
}
