// The built VST 3 plug-in (the module in Tarnovell.vst3), loaded by our test host, handed any bytes
// as the stream of IComponent::setState. The framework's wrapper reads the VST 2 bank and its 'VstW'
// header, .vstpreset files and its own private-data trailer from that stream before our processor
// screens its block. Inputs of odd length come through a stream that offers no size and hands out
// at most 1000 bytes per read, the wrapper's other way of reading a stream.
//
// Checked beyond the sanitizers: a state that setState refuses leaves the saved state as it was;
// whatever was restored saves a state that restores to itself; a block of ordinary input then
// comes out finite and not silent.

#include "Vst3Instance.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
std::unique_ptr<LoadedVst3Module> module;
std::unique_ptr<Vst3Instance> instance;
std::string freshState;

void fail (const char* what)
{
    std::fprintf (stderr, "VST 3 state fuzzer: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Loaded before fuzzing starts, so that the plug-in's coverage counters are registered.
    module = std::make_unique<LoadedVst3Module> (TARNOVELL_VST3_MODULE);
    instance = std::make_unique<Vst3Instance> (*module);
    freshState = instance->saveState();

    // Closed at exit before the library's own static objects go, as a host closes its plug-ins.
    std::atexit (
        []
        {
            instance.reset();
            module.reset();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    HostStateStream::Behaviour stream;
    if (size % 2 == 1)
        stream = {false, 1000, false, 0};

    const auto result = instance->restoreState (reinterpret_cast<const char*> (data), size, stream);
    const auto saved = instance->saveState();

    if (saved.empty())
        fail ("no state saved");

    if (result != Steinberg::kResultOk && saved != freshState)
        fail ("a refused state changed the saved state");

    if (instance->restoreState (saved) != Steinberg::kResultOk || instance->saveState() != saved)
        fail ("a saved state does not restore to itself");

    if (!instance->processBlockIsFinite())
        fail ("a block of ordinary input came out silent or with a value that is not finite");

    // Each input starts from the state of a fresh instance.
    if (instance->restoreState (freshState) != Steinberg::kResultOk)
        fail ("the fresh state does not restore");
    return 0;
}
