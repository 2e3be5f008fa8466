/*
 * Loads a VST 2 library and creates the plug-in by calling its entry point with a host callback.
 * LoadedVst2Plugin then drives that record through its dispatcher and process functions. The
 * constructor dispatches effOpen. resume sets the rate and block size, then switches the plug-in
 * on. process copies the signal through separate input and output buffers. The destructor switches
 * the plug-in off, then closes it. The library handle is never released.
 */
#include "LoadedVst2Plugin.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <array>
#include <stdexcept>

namespace
{
using EntryPoint = AEffect* (*)(audioMasterCallback);

// This is what answeringHost returns for audioMasterVersion.
constexpr VstIntPtr hostVstVersion = 2400;

// Every text a plug-in writes fits in here with room to spare; the interface never says how long.
constexpr size_t textBufferSize = 512;

// The buffers are allocated once at blockSize and reused, so the pointer arrays stay valid. With a
// length of 2697 and a blockSize of 512, the plug-in gets five full blocks, then 137 samples.
template <typename Sample, typename Process>
void processInBlocks (AEffect& effect, std::vector<std::vector<Sample>>& signal, int blockSize, Process process)
{
    const auto length = static_cast<int> (signal.front().size());
    std::vector<std::vector<Sample>> inputs (signal.size(), std::vector<Sample> (static_cast<size_t> (blockSize)));
    // Output starts as a zeroed copy, distinct from the input, so a replacing process never reads
    // the memory it writes.
    std::vector<std::vector<Sample>> outputs = inputs;
    std::vector<Sample*> inputPointers, outputPointers;

    for (size_t c = 0; c < signal.size(); ++c)
    {
        inputPointers.push_back (inputs[c].data());
        outputPointers.push_back (outputs[c].data());
    }

    for (int start = 0; start < length; start += blockSize)
    {
        const auto count = std::min (blockSize, length - start);

        for (size_t c = 0; c < signal.size(); ++c)
            std::copy_n (signal[c].begin() + start, count, inputs[c].begin());

        process (&effect, inputPointers.data(), outputPointers.data(), count);

        // Only the count samples the plug-in produced are copied back, so the unused tail of a
        // short last block never reaches the signal.
        for (size_t c = 0; c < signal.size(); ++c)
            std::copy_n (outputs[c].begin(), count, signal[c].begin() + start);
    }
}
#ifdef _WIN32
// On Windows only VSTPluginMain is looked up. A missing symbol gives null, and createVst2Effect
// turns that into an exception.
EntryPoint findEntryPoint (const std::string& libraryPath)
{
    auto* library = LoadLibraryA (libraryPath.c_str());

    if (library == nullptr)
        throw std::runtime_error ("cannot load " + libraryPath + ": error " + std::to_string (GetLastError()));

    auto* symbol = GetProcAddress (library, "VSTPluginMain");
    return reinterpret_cast<EntryPoint> (reinterpret_cast<void*> (symbol));
}
#else
EntryPoint findEntryPoint (const std::string& libraryPath)
{
    // RTLD_NOW resolves every symbol at load time, so a missing one fails here. RTLD_LOCAL keeps
    // one plug-in's exports from binding another's.
    auto* library = dlopen (libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        throw std::runtime_error ("cannot load " + libraryPath + ": " + dlerror());

    // Libraries built before VST 2.4 export only the older name, which hosts still look for.
    auto* symbol = dlsym (library, "VSTPluginMain");

    if (symbol == nullptr)
        symbol = dlsym (library, "main");

    return reinterpret_cast<EntryPoint> (symbol);
}
#endif
} // namespace

// Failing to load, or finding no entry point, throws. Otherwise the entry point's answer is
// returned as is, and it may be null.
AEffect* createVst2Effect (const std::string& libraryPath, audioMasterCallback host)
{
    const auto entryPoint = findEntryPoint (libraryPath);

    if (entryPoint == nullptr)
        throw std::runtime_error (libraryPath + " has no VST 2 entry point");

    return entryPoint (host);
}

// Every argument except the opcode is ignored.
VstIntPtr VSTCALLBACK answeringHost (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? hostVstVersion : 0;
}

// A null record throws before effOpen. Since the constructor does not finish, the destructor never
// dispatches to null.
LoadedVst2Plugin::LoadedVst2Plugin (const std::string& libraryPath)
    : aeffect (createVst2Effect (libraryPath, answeringHost))
{
    if (aeffect == nullptr)
        throw std::runtime_error (libraryPath + " returned no plug-in");

    dispatch (effOpen);
}

LoadedVst2Plugin::~LoadedVst2Plugin()
{
    // effMainsChanged off is sent even to an instance that was never resumed.
    dispatch (effMainsChanged, 0, 0);
    dispatch (effClose);
}

VstIntPtr LoadedVst2Plugin::dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return aeffect->dispatcher (aeffect, opcode, index, value, ptr, opt);
}

std::string LoadedVst2Plugin::text (VstInt32 opcode, VstInt32 index)
{
    // The buffer is zero-filled, so a plug-in that writes nothing yields an empty string. The text
    // ends at the first zero byte.
    std::array<char, textBufferSize> buffer{};
    dispatch (opcode, index, 0, buffer.data());
    return std::string (buffer.data());
}

VstIntPtr LoadedVst2Plugin::canDo (const char* feature)
{
    return dispatch (effCanDo, 0, 0, const_cast<char*> (feature));
}

std::string LoadedVst2Plugin::chunk (bool program)
{
    void* data = nullptr;
    // The plug-in keeps ownership of data, so the bytes are copied out at once. A null pointer or
    // a size that is not positive gives an empty string.
    const auto size = dispatch (effGetChunk, program ? 1 : 0, 0, &data);

    if (data == nullptr || size <= 0)
        return {};

    return std::string (static_cast<const char*> (data), static_cast<size_t> (size));
}

void LoadedVst2Plugin::setChunk (const std::string& data, bool program)
{
    // An empty string is sent as a null pointer with size 0.
    dispatch (effSetChunk, program ? 1 : 0, static_cast<VstIntPtr> (data.size()),
              data.empty() ? nullptr : const_cast<char*> (data.data()));
}

void LoadedVst2Plugin::resume (float sampleRate, int blockSize)
{
    // The rate and block size are set before the plug-in is switched on.
    dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
}

void LoadedVst2Plugin::process (std::vector<std::vector<float>>& signal, int blockSize)
{
    processInBlocks (*aeffect, signal, blockSize, aeffect->processReplacing);
}

void LoadedVst2Plugin::process (std::vector<std::vector<double>>& signal, int blockSize)
{
    processInBlocks (*aeffect, signal, blockSize, aeffect->processDoubleReplacing);
}
