#pragma once

#include "HostStateStream.h"
#include "LoadedVst3Module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <string>
#include <vector>

// One instance of the plug-in's audio component, set up as a host sets it up to play: stereo in
// and out at 48 kHz, active and processing. Its state goes in and out through host streams.
class Vst3Instance
{
public:
    explicit Vst3Instance (const LoadedVst3Module& module);
    ~Vst3Instance();

    Vst3Instance (const Vst3Instance&) = delete;
    Vst3Instance& operator= (const Vst3Instance&) = delete;

    // What getState writes, or an empty text when it fails.
    std::string saveState();

    Steinberg::tresult restoreState (const char* data, std::size_t size, HostStateStream::Behaviour behaviour = {});
    Steinberg::tresult restoreState (const std::string& state) { return restoreState (state.data(), state.size()); }

    // Processes one block of a 60 Hz sine at half of full scale; true when every output sample is
    // finite and the block is not silent.
    bool processBlockIsFinite();

private:
    static constexpr int blockSize = 256;
    static constexpr double sampleRate = 48000.0;

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    std::vector<float> samples = std::vector<float> (4 * blockSize);
    double phase = 0.0;
};
