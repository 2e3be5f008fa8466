#include "LoadedVst3Module.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace
{
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (*)();

template <typename Function> Function symbol (void* library, const char* name)
{
    return reinterpret_cast<Function> (dlsym (library, name));
}
} // namespace

LoadedVst3Module::LoadedVst3Module (const std::string& modulePath)
{
    library = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw std::runtime_error ("cannot load " + modulePath + ": " + dlerror());

    const auto moduleEntry = symbol<ModuleEntryFunction> (library, "ModuleEntry");
    const auto getFactory = symbol<GetFactoryFunction> (library, "GetPluginFactory");
    if (moduleEntry == nullptr || getFactory == nullptr)
        throw std::runtime_error (modulePath + " lacks ModuleEntry or GetPluginFactory");

    if (!moduleEntry (library))
        throw std::runtime_error ("ModuleEntry of " + modulePath + " failed");

    pluginFactory = getFactory();
    if (pluginFactory == nullptr)
        throw std::runtime_error ("GetPluginFactory of " + modulePath + " gave no factory");
}

LoadedVst3Module::~LoadedVst3Module()
{
    pluginFactory->release();

    if (const auto moduleExit = symbol<ModuleExitFunction> (library, "ModuleExit"))
        moduleExit();
}

std::optional<Steinberg::PClassInfo> LoadedVst3Module::findClass (const char* category) const
{
    for (Steinberg::int32 i = 0; i < pluginFactory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info{};
        if (pluginFactory->getClassInfo (i, &info) == Steinberg::kResultOk &&
            std::strcmp (info.category, category) == 0)
            return info;
    }

    return std::nullopt;
}

Steinberg::Vst::IComponent* LoadedVst3Module::createComponent (const Steinberg::TUID classId) const
{
    void* instance = nullptr;
    if (pluginFactory->createInstance (classId, Steinberg::Vst::IComponent::iid, &instance) != Steinberg::kResultOk ||
        instance == nullptr)
        return nullptr;

    auto* component = static_cast<Steinberg::Vst::IComponent*> (instance);
    if (component->initialize (nullptr) != Steinberg::kResultOk)
    {
        component->release();
        return nullptr;
    }

    return component;
}

void LoadedVst3Module::releaseComponent (Steinberg::Vst::IComponent* component)
{
    if (component == nullptr)
        return;

    component->terminate();
    component->release();
}
