#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// About eight seconds of bass line, kick and hats at 48 kHz stereo, made in code: a clip whose
// low end shows what the effect does.
struct DemoClip
{
    static constexpr double sampleRate = 48000.0;

    static juce::AudioBuffer<float> make();
};
