#pragma once

#include "LevelDetectors.h"
#include "RmsWindow.h"
#include "SectionBank.h"
#include "SimdPair.h"

// The stereo low-end engine. Each sample pair is split into a low, sub, warm and high band; the low and sub
// bands are lifted by Bottom and the warm band by Warm, each held near the programme's own level by a hard
// compressor; the bands fold into one mono low end, compressed gently, which replaces the input's content
// below 150 Hz while the rest is ducked slightly.
//
// processSample never allocates, locks or blocks: everything lives in fixed arrays inside the object, apart
// from the RMS window, which is allocated at construction (room for every rate up to 384 kHz) or by
// reset (double) (room for that rate's window only).
class EnhancerEngine
{
public:
    EnhancerEngine();

    // Clears envelopes, coefficients and histories and empties the RMS window.
    void reset();

    // As reset(), and gives the RMS window room for `sampleRate` only, built empty for it, so that
    // processing at that rate touches no memory this did not. A higher rate met later without such a
    // reset keeps that room, and a window shorter than 0.4 s. Allocates: not for the audio thread.
    void reset (double sampleRate);

    // Processes one sample pair; outLeft and outRight may point at the samples just read. outRight is not
    // written when monoOutput is true. Returns the last output written.
    double processSample (double left, double right, double* outLeft, double* outRight, double sampleRate,
                          double bottomAmount, double warmAmount, bool bottomEnabled, bool warmEnabled,
                          bool monoOutput);

    // Read-only views of the carried state, for tests. Envelope slots: 0 the programme level, 1 the warm
    // band's level; the low, sub, warm and output stages' left sides 2 to 5 and right sides 10 to 13.
    double envelope (int slot) const noexcept;
    int rmsWindowLength() const noexcept { return rmsWindow.length(); }
    int rmsWindowRoom() const noexcept { return rmsWindow.room(); }

private:
    void prepareForSampleRate (double sampleRate) noexcept;
    void setAmounts (double bottom, double warm) noexcept;
    double releaseCoefficient (double rms, double peak) const noexcept;
    enhancer::Pair bandStageGains (enhancer::Pair loudest, double mainLevel, double threshold) const noexcept;
    enhancer::Pair outputStageGains (double envelope, double mainLevel, double threshold) const noexcept;

    // The envelopes, two to a pair as they are followed, so that each step loads and stores one pair.
    struct Envelopes
    {
        enhancer::Pair levels;      // programme, warm band
        enhancer::Pair leftStages;  // low, sub
        enhancer::Pair rightStages; // low, sub
        enhancer::Pair warmStage;   // left, right
        enhancer::Pair outputStage; // left, right (always equal)
    };

    Envelopes envelopes{};
    enhancer::SectionBank sections;
    enhancer::RmsWindow rmsWindow;

    // Everything below depends only on the sample rate or the effective amounts and is recomputed when they
    // change.
    struct RateConstants
    {
        double sampleRate;
        bool usable;
        double attack15, attack60, release250, release350;
        double releaseNepers; // ln (0.01) / (sampleRate * 0.001)
    };

    struct AmountConstants
    {
        double bottom, warm;
        double gainBottom, gainWarm;
        enhancer::Pair bandWeights; // mid weights of the low and sub side sums
        double warmWeight;          // mid weight of the warm side sum
    };

    RateConstants rate{};
    AmountConstants amounts{};
};
