#pragma once

// The record that carries references from the Linux build of the AAX checks to their Windows build:
// one file per reference in the folder TARNOVELL_AAX_REFERENCES names, named after what the
// reference was computed from, so that each build finds the other's for the same inputs.

#include "AaxReferences.h"

#include <string>
#include <vector>

namespace aaxReferenceRecord
{
std::string signalName (int channels, int length);
std::string processedName (const FloatSignal& input, const HarnessSettings& settings,
                           const std::vector<int>& blockSizes);
std::string valuesName (const std::string& what, const std::vector<double>& values);

// Writes the reference when a folder is named; does nothing otherwise.
void write (const std::string& name, const std::string& bytes);

// Throws std::runtime_error when no folder is named or the reference is not in it.
std::string read (const std::string& name);

std::string bytesOf (const FloatSignal& signal);
FloatSignal signalOf (const std::string& bytes, size_t channels, size_t length);
} // namespace aaxReferenceRecord
