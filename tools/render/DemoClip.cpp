#include "DemoClip.h"

#include <cmath>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr double tempoBpm = 120.0;
constexpr int bars = 4;
constexpr int sixteenthsPerBar = 16;
constexpr double demoGain = 0.6;

double noteHz (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

// One note per sixteenth; -1 rests. E1, G1, A1 and D2 in a simple syncopated line.
constexpr int bassLine[sixteenthsPerBar] = {28, -1, 28, 40, -1, 31, -1, 33, 28, -1, 28, -1, 38, -1, 33, 31};
} // namespace

juce::AudioBuffer<float> DemoClip::make()
{
    const auto sixteenthSamples = static_cast<int> (sampleRate * 60.0 / tempoBpm / 4.0);
    const auto length = sixteenthSamples * sixteenthsPerBar * bars;
    juce::AudioBuffer<float> clip (2, length);
    clip.clear();

    juce::Random random (2026);
    double bassPhase = 0.0;
    double bassHz = noteHz (bassLine[0]);
    double hatState = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto step = i / sixteenthSamples;
        const auto inStep = i % sixteenthSamples;
        const auto sinceStep = inStep / sampleRate;

        // Bass: a soft saw-like tone with a plucked envelope.
        const auto note = bassLine[step % sixteenthsPerBar];
        if (note >= 0 && inStep == 0)
            bassHz = noteHz (note);
        const auto bassEnvelope = note >= 0 ? std::exp (-sinceStep * 5.0) : std::exp (-(sinceStep + 0.125) * 5.0) * 0.3;
        bassPhase += 2.0 * pi * bassHz / sampleRate;
        const auto bass =
            0.35 * bassEnvelope *
            (std::sin (bassPhase) + 0.35 * std::sin (2.0 * bassPhase) + 0.15 * std::sin (3.0 * bassPhase));

        // Kick on every beat: a pitch sweep from 120 Hz down to 45 Hz (the phase is the sweep's integral).
        const auto sinceBeat = (i % (sixteenthSamples * 4)) / sampleRate;
        const auto kickPhase = 2.0 * pi * (45.0 * sinceBeat + 75.0 * (1.0 - std::exp (-sinceBeat * 30.0)) / 30.0);
        const auto kick = 0.55 * std::exp (-sinceBeat * 9.0) * std::sin (kickPhase);

        // Hats on the off-eighths: high-passed noise with a short decay.
        const auto noise = random.nextDouble() * 2.0 - 1.0;
        const auto highPassed = noise - hatState;
        hatState = noise;
        const auto hat = (step % 2 == 1) ? 0.08 * std::exp (-sinceStep * 60.0) * highPassed : 0.0;

        // Headroom: the lifted low end must not push the processed clip past full scale.
        clip.setSample (0, i, static_cast<float> (demoGain * (bass + kick + hat * 0.8)));
        clip.setSample (1, i, static_cast<float> (demoGain * (bass + kick + hat * 1.2)));
    }

    return clip;
}
