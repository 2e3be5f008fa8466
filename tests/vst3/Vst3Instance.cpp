/*
 * Wraps one audio component of a loaded VST 3 module so a test can drive it as a host would. The
 * constructor finds the component, takes its audio processor interface, arranges and activates
 * stereo buses, then sets up, activates and starts processing. The destructor stops processing,
 * deactivates and releases both interfaces. State leaves through getState into a memory stream and
 * returns through a HostStateStream. processBlockIsFinite runs one sine block through process,
 * keeping the sine's phase between calls.
 */
#include "Vst3Instance.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Steinberg;

Vst3Instance::Vst3Instance (const LoadedVst3Module& module)
{
    const auto info = module.findClass ("Audio Module Class");
    // Short-circuiting means createComponent runs only when a class of that category was found.
    if (!info.has_value() || (component = module.createComponent (info->cid)) == nullptr)
        throw std::runtime_error ("no audio component");

    void* audioProcessor = nullptr;
    // A successful queryInterface adds a reference, which the destructor's release balances.
    if (component->queryInterface (Vst::IAudioProcessor::iid, &audioProcessor) != kResultOk)
        throw std::runtime_error ("the component is no audio processor");
    processor = static_cast<Vst::IAudioProcessor*> (audioProcessor);

    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    // Buses are arranged and activated while the component is still inactive, before setActive.
    processor->setBusArrangements (&stereo, 1, &stereo, 1);
    component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, blockSize, sampleRate};
    if (processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
        throw std::runtime_error ("the component does not start");
    processor->setProcessing (true);
}

Vst3Instance::~Vst3Instance()
{
    processor->setProcessing (false);
    component->setActive (false);
    processor->release();
    LoadedVst3Module::releaseComponent (component);
}

std::string Vst3Instance::saveState()
{
    MemoryStream out;
    if (component->getState (&out) != kResultOk)
        return {};
    return std::string (out.getData(), static_cast<std::size_t> (out.getSize()));
}

tresult Vst3Instance::restoreState (const char* data, std::size_t size, HostStateStream::Behaviour behaviour)
{
    HostStateStream in (data, size, behaviour);
    return component->setState (&in);
}

bool Vst3Instance::processBlockIsFinite()
{
    // The four stretches of samples hold, in order, the left and right inputs, then the left and
    // right outputs.
    float* inputs[] = {samples.data(), samples.data() + blockSize};
    float* outputs[] = {samples.data() + 2 * blockSize, samples.data() + 3 * blockSize};

    for (int i = 0; i < blockSize; ++i)
    {
        inputs[0][i] = inputs[1][i] = static_cast<float> (0.5 * std::sin (phase));
        // Each sample advances the phase by 2π·60/48000 ≈ 0.00785 rad, so one 256-sample block
        // covers about 2 rad, a third of a cycle.
        phase += 2.0 * M_PI * 60.0 / sampleRate;
    }

    Vst::AudioBusBuffers inputBus;
    inputBus.numChannels = 2;
    inputBus.channelBuffers32 = inputs;
    Vst::AudioBusBuffers outputBus;
    outputBus.numChannels = 2;
    outputBus.channelBuffers32 = outputs;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    if (processor->process (data) != kResultOk)
        return false;

    auto peak = 0.0f;
    for (const auto* channel : outputs)
        for (int i = 0; i < blockSize; ++i)
        {
            if (!std::isfinite (channel[i]))
                return false;
            peak = std::max (peak, std::abs (channel[i]));
        }

    // A block the plug-in left untouched would pass as finite too.
    return peak > 0.01f;
}
