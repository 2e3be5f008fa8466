#pragma once

#include "LoadedClapPlugin.h"

// The built CLAP module, loaded once per test program, and the id its factory offers.
inline const ClapModule& tarnovellModule()
{
    static const ClapModule module (TARNOVELL_CLAP_PLUGIN);
    return module;
}

inline const std::string tarnovellClapId = "com.velor-audio.tarnovell";
