#pragma once

#include "AaxTestHost.h"

#include <AAX_Properties.h>

#include <stdexcept>
#include <string>
#include <vector>

inline const std::string aaxPluginPath = TARNOVELL_AAX_PLUGIN;

// The four parameters of the processor, then the master bypass the wrapper adds.
inline const std::vector<std::string> publishedParameterIds{"tnEnableBottom", "tnEnableWarm", "tnBottom", "tnWarm",
                                                            "MasterBypassID"};
inline const std::string masterBypassId = "MasterBypassID";

// The plug-in file loaded once for the test program, as hosts keep a scanned file loaded.
struct ScannedPlugin
{
    AaxPluginFile file{aaxPluginPath};
    ScanResult scan = file.scan();

    const ScannedEffect& effect() const { return scan.effects.at (0); }

    const ScannedComponent& component (int channels) const
    {
        const auto stem = channels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo;
        for (const auto& c : effect().components)
            if (c.property (AAX_eProperty_InputStemFormat) == stem)
                return c;
        throw std::runtime_error ("no component for " + std::to_string (channels) + " channels");
    }
};

inline ScannedPlugin& scannedPlugin()
{
    static ScannedPlugin plugin;
    return plugin;
}

inline std::unique_ptr<AaxPluginInstance> aaxInstance (int channels)
{
    auto& plugin = scannedPlugin();
    return std::make_unique<AaxPluginInstance> (plugin.effect(), plugin.component (channels));
}
