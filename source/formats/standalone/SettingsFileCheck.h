#pragma once

#include <juce_core/juce_core.h>

// Screens the Standalone's settings file before the framework reads it. A file that could hang or
// crash the start (or that is not a plain file: a pipe would block the reader) is renamed beside
// itself, so that nothing of it is lost, and the Standalone starts from defaults.
struct SettingsFileCheck
{
    // False only when an unusable file could not be moved aside: the framework must not read it.
    bool fileUsable = true;
    // What to tell the user, or empty when the file was fine or absent.
    juce::String notice;
};

SettingsFileCheck checkSettingsFile (const juce::File& file);
