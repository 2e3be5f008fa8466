/*
 * Opens a VST 3 library with the platform's loader, runs its entry function and keeps its class
 * factory. On destruction it releases the factory, then runs the exit function; the library handle
 * is never closed. The constructor throws std::runtime_error when the library will not load, lacks
 * the entry or factory symbol, fails its entry or gives no factory. findClass and createComponent
 * both work through the factory kept from construction.
 */
#include "LoadedVst3Module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstring>
#include <stdexcept>

namespace
{
using GetFactoryFunction = Steinberg::IPluginFactory* (*)();

// The calls around a module's life differ by platform: Windows hosts call InitDll and ExitDll, Linux
// hosts ModuleEntry with the library's handle and ModuleExit.
#ifdef _WIN32
using ModuleEntryFunction = bool (*)();
constexpr auto moduleEntryName = "InitDll";
constexpr auto moduleExitName = "ExitDll";

void* openLibrary (const std::string& path)
{
    auto* library = LoadLibraryA (path.c_str());
    if (library == nullptr)
        throw std::runtime_error ("cannot load " + path + ": error " + std::to_string (GetLastError()));
    return reinterpret_cast<void*> (library);
}

template <typename Function> Function symbol (void* library, const char* name)
{
    return reinterpret_cast<Function> (reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (library), name)));
}

// Windows entries take no argument, so the handle is dropped; this lets the constructor call both
// platforms' forms alike.
bool enterModule (ModuleEntryFunction entry, void*) { return entry(); }
#else
using ModuleEntryFunction = bool (*) (void*);
constexpr auto moduleEntryName = "ModuleEntry";
constexpr auto moduleExitName = "ModuleExit";

void* openLibrary (const std::string& path)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than
    // mid-call. RTLD_LOCAL keeps the plug-in's symbols from serving later loads.
    auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        throw std::runtime_error ("cannot load " + path + ": " + dlerror());
    return library;
}

template <typename Function> Function symbol (void* library, const char* name)
{
    return reinterpret_cast<Function> (dlsym (library, name));
}

bool enterModule (ModuleEntryFunction entry, void* library) { return entry (library); }
#endif

using ModuleExitFunction = bool (*)();
} // namespace

LoadedVst3Module::LoadedVst3Module (const std::string& modulePath)
{
    library = openLibrary (modulePath);

    const auto moduleEntry = symbol<ModuleEntryFunction> (library, moduleEntryName);
    const auto getFactory = symbol<GetFactoryFunction> (library, "GetPluginFactory");
    // Both symbols are looked up before the entry runs, so a library missing either one never has
    // its entry called.
    if (moduleEntry == nullptr || getFactory == nullptr)
        throw std::runtime_error (modulePath + " lacks " + moduleEntryName + " or GetPluginFactory");

    // The entry must succeed before GetPluginFactory is called.
    if (!enterModule (moduleEntry, library))
        throw std::runtime_error (std::string (moduleEntryName) + " of " + modulePath + " failed");

    pluginFactory = getFactory();
    if (pluginFactory == nullptr)
        throw std::runtime_error ("GetPluginFactory of " + modulePath + " gave no factory");
}

LoadedVst3Module::~LoadedVst3Module()
{
    // The factory is released before the exit function, which runs last.
    pluginFactory->release();

    // A library without an exit symbol is left as it is.
    if (const auto moduleExit = symbol<ModuleExitFunction> (library, moduleExitName))
        moduleExit();
}

std::optional<Steinberg::PClassInfo> LoadedVst3Module::findClass (const char* category) const
{
    for (Steinberg::int32 i = 0; i < pluginFactory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info{};
        // Classes whose info cannot be read are skipped, and the first match by category is
        // returned.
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
    // There is no host context. On failure the instance is released here, so the caller gets null
    // and owns nothing.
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

    // terminate undoes initialize, before the last release.
    component->terminate();
    component->release();
}
