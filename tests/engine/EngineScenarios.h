#pragma once

#include "TestSignals.h"

#include <cmath>
#include <string>
#include <vector>

// Long, varied runs of the engine: different signals, sample rates and their switches, automation, mono, loud
// passages followed by silence. The reference tests compare the engine with the literal formulas over them;
// the spelling comparison compares the engine's two builds of its sample pairs over them.
namespace engineScenarios
{
using testSignals::Stereo;

struct Segment
{
    Stereo signal;
    double sampleRate;
};

struct Scenario
{
    std::string name;
    std::vector<Segment> segments;
    double bottom, warm;
    bool bottomOn, warmOn;
    bool automated; // all four parameters take a new value every sample
    bool mono;
};

inline Stereo scaled (Stereo s, double gain)
{
    for (auto* channel : {&s.left, &s.right})
        for (auto& x : *channel)
            x *= gain;

    return s;
}

inline Stereo joined (std::vector<Stereo> parts)
{
    Stereo all;

    for (const auto& p : parts)
        all.append (p);

    return all;
}

inline std::vector<Scenario> scenarios()
{
    using namespace testSignals;
    return {
        {"bass_line_both_effects_48k", {{programme (4 * 48000, 48000.0), 48000.0}}, 0.6, 0.4, true, true, false, false},
        {"bass_line_default_settings_44k",
         {{programme (3 * 44100, 44100.0, 2), 44100.0}},
         0.0,
         0.0,
         true,
         false,
         false,
         false},
        {"noise_everything_full_96k", {{whiteNoise (3 * 48000, 0.5, 3), 96000.0}}, 1.0, 1.0, true, true, false, false},
        {"transients_and_silence_tails",
         {{joined ({clicks (2 * 44100, 33075, 0.9), silence (2 * 44100)}), 44100.0}},
         0.8,
         0.5,
         true,
         true,
         false,
         false},
        {"sample_rate_switches",
         {{programme (44100, 44100.0, 4), 44100.0},
          {programme (48000, 48000.0, 5), 48000.0},
          {programme (48000, 96000.0, 6), 96000.0},
          {programme (11025, 22050.0, 7), 22050.0},
          {programme (44100, 44100.0, 8), 44100.0}},
         0.5,
         0.5,
         true,
         true,
         false,
         false},
        {"all_four_parameters_every_sample",
         {{programme (3 * 48000, 48000.0, 9), 48000.0}},
         0.0,
         0.0,
         true,
         true,
         true,
         false},
        {"mono", {{programme (3 * 48000, 48000.0, 10), 48000.0}}, 0.7, 0.6, true, true, false, true},
        {"hot_then_quiet_then_silent",
         {{joined ({scaled (programme (48000, 48000.0, 11), 3.0), scaled (programme (48000, 48000.0, 12), 1e-6),
                    silence (2 * 48000)}),
           48000.0}},
         0.9,
         0.9,
         true,
         true,
         false,
         false},
    };
}

struct Settings
{
    double bottom, warm;
    bool bottomOn, warmOn;
};

// The parameters of the scenario's sample number `total` (counted over all its segments); automated
// scenarios draw from `jitter`, which starts as Noise (99) and sees every sample in order.
inline Settings settingsAt (const Scenario& s, long total, double sampleRate, testSignals::Noise& jitter)
{
    if (!s.automated)
        return {s.bottom, s.warm, s.bottomOn, s.warmOn};

    const double t = static_cast<double> (total) / sampleRate;
    const double bottom = 0.5 + 0.45 * std::sin (testSignals::twoPi * 0.7 * t) + 0.04 * jitter.next();
    const double warm = 0.5 + 0.45 * std::cos (testSignals::twoPi * 1.3 * t) + 0.04 * jitter.next();
    return {bottom, warm, total % 2 == 0, total % 2 == 1};
}
} // namespace engineScenarios
