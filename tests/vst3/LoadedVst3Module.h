#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <optional>
#include <string>

// Loads a VST 3 module (the library in a bundle's Contents/x86_64-linux or x86_64-win) the way a host
// on that system does: dlopen and ModuleEntry, or LoadLibrary and InitDll, then the class factory
// from GetPluginFactory. ModuleExit (ExitDll) runs when this is destroyed; the library itself stays
// loaded for the life of the process, as hosts commonly keep it.
class LoadedVst3Module
{
public:
    explicit LoadedVst3Module (const std::string& modulePath);
    ~LoadedVst3Module();

    LoadedVst3Module (const LoadedVst3Module&) = delete;
    LoadedVst3Module& operator= (const LoadedVst3Module&) = delete;

    Steinberg::IPluginFactory& factory() const { return *pluginFactory; }

    // The first class of the category ("Audio Module Class" for the audio component).
    std::optional<Steinberg::PClassInfo> findClass (const char* category) const;

    // A new, initialised instance of the audio component class; released with releaseComponent.
    Steinberg::Vst::IComponent* createComponent (const Steinberg::TUID classId) const;
    static void releaseComponent (Steinberg::Vst::IComponent*);

private:
    void* library = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
};
