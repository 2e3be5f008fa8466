// The effect description asked for by the SDK's ACFRegisterPlugin, with a check in front of the
// framework's: when the host gives no collection or no effect descriptor to describe into, the
// scan answers the SDK's null-object error instead of success.
//
// The framework checks for a missing descriptor, but the SDK's collection always hands out a
// descriptor object, an empty shell when the host created nothing behind it, so the framework's
// check never fires: the description went nowhere and the scan said success. With no collection
// at all, the SDK's registration then calls through a null pointer. Here the SDK's objects are
// asked whether the host stands behind them, and the framework gets no descriptor when it does not.

#include <AAX_Errors.h>
#include <AAX_VCollection.h>
#include <AAX_VEffectDescriptor.h>

// The framework's description, renamed where the wrapper is compiled (AaxWrapper.cpp).
AAX_Result getFrameworkEffectDescriptions (AAX_ICollection* collection);

// The SDK's library calls this by name.
AAX_Result GetEffectDescriptions (AAX_ICollection* collection);

namespace
{
// Passes everything through to the SDK's collection, except descriptors with no host object.
class HostBackedCollection final : public AAX_ICollection
{
public:
    explicit HostBackedCollection (AAX_VCollection& sdkCollection) : collection (sdkCollection) {}

    AAX_IEffectDescriptor* NewDescriptor() override
    {
        if (collection.GetIUnknown() == nullptr)
            return nullptr;

        auto* descriptor = static_cast<AAX_VEffectDescriptor*> (collection.NewDescriptor());
        return descriptor->GetIUnknown() != nullptr ? descriptor : nullptr;
    }

    AAX_Result AddEffect (const char* effectId, AAX_IEffectDescriptor* descriptor) override
    {
        return collection.AddEffect (effectId, descriptor);
    }

    AAX_Result SetManufacturerName (const char* name) override { return collection.SetManufacturerName (name); }
    AAX_Result AddPackageName (const char* name) override { return collection.AddPackageName (name); }
    AAX_Result SetPackageVersion (uint32_t version) override { return collection.SetPackageVersion (version); }
    AAX_IPropertyMap* NewPropertyMap() override { return collection.NewPropertyMap(); }
    AAX_Result SetProperties (AAX_IPropertyMap* properties) override { return collection.SetProperties (properties); }
    AAX_Result GetHostVersion (uint32_t* version) const override { return collection.GetHostVersion (version); }
    AAX_IDescriptionHost* DescriptionHost() override { return collection.DescriptionHost(); }
    const AAX_IDescriptionHost* DescriptionHost() const override { return collection.DescriptionHost(); }
    IACFDefinition* HostDefinition() const override { return collection.HostDefinition(); }

private:
    AAX_VCollection& collection;
};
} // namespace

AAX_Result GetEffectDescriptions (AAX_ICollection* collection)
{
    auto* sdkCollection = dynamic_cast<AAX_VCollection*> (collection);
    if (sdkCollection == nullptr)
        return getFrameworkEffectDescriptions (collection);

    HostBackedCollection checked (*sdkCollection);
    return getFrameworkEffectDescriptions (&checked);
}
