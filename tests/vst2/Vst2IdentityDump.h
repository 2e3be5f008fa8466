#pragma once

#include <string>
#include <utility>
#include <vector>

// Everything a host learns of a VST 2 plug-in before it plays anything, as named values in a fixed
// order: the record's fields, the dispatcher's answers, the can-do table, the parameters' names and
// texts, the replacement class id, and whether a host answering version 0 gets a plug-in.
// The same list read from two builds of the plug-in must be equal line for line.
using Vst2IdentityDump = std::vector<std::pair<std::string, std::string>>;

Vst2IdentityDump readVst2Identity (const std::string& libraryPath);
