#include "EnhancerEngine.h"

#include "DynamicsStage.h"
#include "KneeGainTable.h"
#include "LogExp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace previousEngine
{
using namespace enhancer;

namespace
{
// Sections of the bank, each run on channel 0 for the left input and channel 1 for the right.
constexpr int lowBand = 0;
constexpr int subBand = 1;
constexpr int warmBand = 2;
constexpr int highBand = 3;

// Envelope slots of the programme level and of the four dynamics stages (right sides 8 slots above).
constexpr int mainLevelSlot = 0;
constexpr int warmLevelSlot = 1;
constexpr int lowStageSlot = 2;
constexpr int subStageSlot = 3;
constexpr int warmStageSlot = 4;
constexpr int outputStageSlot = 5;
constexpr int rightSide = EnvelopeBank::rightSideOffset;

// The band stages hold the lifted bands near the programme level; the output stage only trims the sum.
constexpr double bandRatio = 100.0;
constexpr double bandKneeDb = 10.4;
constexpr double outputRatio = 1.5;
constexpr double outputKneeDb = 3.0;
constexpr double outputThresholdOffsetDb = 6.0;
constexpr double duckingShare = 0.2; // the rest of the input is lowered by a fifth of the output reduction
constexpr double warmShare = 0.6;

constexpr double highBandCornerHz = 800.0;
constexpr double lowestUsableSampleRate = 2.0 * highBandCornerHz;

constexpr double longestReleaseMs = 350.0;
constexpr double silenceMagnitude = 1e-8; // the level, -160 dB, that levelToDecibels gives to silence

// The stage curves in terms of ln (rho), rho = envelope / threshold magnitude, giving the natural logarithm
// of the gain: zero below the knee, a parabola inside it, a straight line of slope 1/R - 1 above it.
struct KneeInNepers
{
    double halfWidth, curvature, slope;

    constexpr KneeInNepers (double ratio, double kneeDb)
        : halfWidth (kneeDb / decibelsPerNeper),
          curvature (nepersPerDecibel * (1.0 / ratio - 1.0) / (4.0 * kneeDb) * decibelsPerNeper * decibelsPerNeper),
          slope (1.0 / ratio - 1.0)
    {
    }

    Pair logGain (Pair logRho) const noexcept
    {
        const Pair u = logRho + halfWidth;
        return select (logRho > halfWidth, slope * logRho,
                       select (logRho <= -halfWidth, splat (0.0), (curvature * u) * u));
    }
};

constexpr KneeInNepers bandKnee (bandRatio, bandKneeDb);
constexpr KneeInNepers outputKnee (outputRatio, outputKneeDb);

const KneeGainTable bandKneeTable (bandRatio, bandKneeDb, 1.0); // second function unused
const KneeGainTable outputKneeTable (outputRatio, outputKneeDb, duckingShare);

// The magnitude whose level is the stages' threshold: level0 is -160 dB when the main envelope is exactly
// zero, otherwise 20 log10 of it, with no floor.
double thresholdMagnitude (double mainLevel) noexcept { return mainLevel == 0.0 ? silenceMagnitude : mainLevel; }

double thresholdDb (double mainLevel) noexcept { return mainLevel == 0.0 ? -160.0 : 20.0 * std::log10 (mainLevel); }

bool bothNormal (Pair v) noexcept { return fitsLogPair (v[0]) && fitsLogPair (v[1]); }

double notYetComputed() noexcept { return std::numeric_limits<double>::quiet_NaN(); }
} // namespace

EnhancerEngine::EnhancerEngine() { reset(); }

void EnhancerEngine::reset()
{
    envelopes.reset();
    sections.reset();
    rmsWindow.clear();

    // The bank's coefficients are zero now, so every design must run again at the next sample.
    rate.sampleRate = notYetComputed();
    rate.usable = false;
    amounts.bottom = notYetComputed();
}

void EnhancerEngine::reset (double sampleRate)
{
    reset();
    rmsWindow.prepare (sampleRate);
}

void EnhancerEngine::prepareForSampleRate (double sampleRate) noexcept
{
    rate.sampleRate = sampleRate;

    // Below twice the high band's corner the corner lies above the Nyquist frequency and the designs give
    // filters that blow up to infinity and not-a-number. Such a rate, like zero, a negative rate or one that
    // is not finite, has no meaningful filters: its samples come out silent and leave the state as it was.
    rate.usable = sampleRate > lowestUsableSampleRate && sampleRate <= std::numeric_limits<double>::max();

    if (!rate.usable)
        return;

    sections.designBandPass (sampleRate, 57.0, 1.1, subBand);
    sections.designBandPass (sampleRate, 284.0, 2.5, warmBand);
    sections.designHighPass (sampleRate, highBandCornerHz, 0.707, highBand);
    amounts.bottom = notYetComputed(); // the low band is designed with the amounts

    rate.attack15 = smoothingCoefficient (sampleRate, 15.0);
    rate.attack60 = smoothingCoefficient (sampleRate, 60.0);
    rate.release250 = smoothingCoefficient (sampleRate, 250.0);
    rate.release350 = smoothingCoefficient (sampleRate, longestReleaseMs);
    rate.releaseNepers = -4.605170185988091 / (sampleRate * 0.001);
}

void EnhancerEngine::setAmounts (double bottom, double warm) noexcept
{
    // Up to +4.5 dB at an amount of 1, for both lifts in one step.
    constexpr double liftNepersPerAmount = 4.5 * nepersPerDecibel;
    const Pair lifts = expPair (Pair{bottom, warm} * liftNepersPerAmount);

    if (!(bottom == amounts.bottom))
    {
        // The low band's resonance grows with Bottom: Q from 0.707 to 1.007.
        sections.designLowPass (rate.sampleRate, 150.0, bottom * 0.3 + 0.707, lowBand);
        amounts.bottom = bottom;
        amounts.gainBottom = lifts[0];
    }

    amounts.warm = warm;
    amounts.gainWarm = lifts[1];

    // The mid is half the sum of both sides; the sub band enters weighted by Bottom, the warm band by 0.6 Warm.
    amounts.bandWeights = Pair{0.5, 0.5 * bottom} * amounts.gainBottom;
    amounts.warmWeight = 0.5 * warmShare * warm * amounts.gainWarm;
}

// The release-time rule and the smoothing coefficient in one: exp (ln 0.01 / (rate * 0.001 * releaseMs)) with
// releaseMs = (r / p) * 348.4 + 1.6, which is rearranged to need a single division.
double EnhancerEngine::releaseCoefficient (double rms, double peak) const noexcept
{
    const double r = rms + 1e-5;
    const double p = peak + 1e-5;

    if (r > p)
        return rate.release350;

    return exponential (rate.releaseNepers * p / (348.4 * r + 1.6 * p));
}

// Gains of the low and sub stages from the louder side's envelope of each (lanes: low, sub). The stages are
// linked and the static curve never gives a louder level less reduction, so the louder side sets the gain
// of both sides.
Pair EnhancerEngine::bandStageGains (Pair loudest, double mainLevel) const noexcept
{
    const Pair rho = larger (loudest, splat (silenceMagnitude)) * (1.0 / thresholdMagnitude (mainLevel));
    const double start = bandKneeTable.kneeStart();
    const double end = bandKneeTable.kneeEnd();

    // Below the knee a lane keeps unity gain; inside it the table gives the gain directly.
    if (rho[0] <= end && rho[1] <= end)
    {
        const Pair inKnee = larger (rho, splat (start));
        return select (rho <= start, splat (1.0), bandKneeTable.primaryGainsAt (inKnee));
    }

    if (bothNormal (rho))
        return expPair (bandKnee.logGain (logPair (rho)));

    // Envelope and threshold too far apart for the kernels: the curve as written, in dB.
    const double t = thresholdDb (mainLevel);
    return Pair{gainFromDecibels (gainComputerDb (levelToDecibels (loudest[0]), t, bandRatio, bandKneeDb)),
                gainFromDecibels (gainComputerDb (levelToDecibels (loudest[1]), t, bandRatio, bandKneeDb))};
}

// {gain, ducking} of the output stage, whose envelope is the same on both sides.
Pair EnhancerEngine::outputStageGains (double envelope, double mainLevel) const noexcept
{
    constexpr double offset = 0.5011872336272722; // 10^(-6 / 20)
    const double rho = std::max (envelope, silenceMagnitude) * (offset / thresholdMagnitude (mainLevel));

    if (rho <= outputKneeTable.kneeStart())
        return splat (1.0);

    if (rho <= outputKneeTable.kneeEnd())
        return outputKneeTable.gainsAt (rho);

    if (fitsLogPair (rho))
        return expPair (outputKnee.logGain (logPair (splat (rho))) * Pair{1.0, duckingShare});

    const double g = gainComputerDb (levelToDecibels (envelope), thresholdDb (mainLevel) + outputThresholdOffsetDb,
                                     outputRatio, outputKneeDb);
    return Pair{gainFromDecibels (g), gainFromDecibels (g * duckingShare)};
}

double EnhancerEngine::processSample (double left, double right, double* outLeft, double* outRight, double sampleRate,
                                      double bottomAmount, double warmAmount, bool bottomEnabled, bool warmEnabled,
                                      bool monoOutput)
{
    if (!(sampleRate == rate.sampleRate))
        prepareForSampleRate (sampleRate);

    if (!rate.usable)
    {
        *outLeft = 0.0;

        if (!monoOutput)
            *outRight = 0.0;

        return 0.0;
    }

    const double bottom = bottomEnabled ? bottomAmount : 0.0;
    const double warm = warmEnabled ? warmAmount : 0.0;

    if (!(bottom == amounts.bottom && warm == amounts.warm))
        setAmounts (bottom, warm);

    // The four bands, left and right side by side.
    const Pair input{left, right};
    const Pair low = sections.processStereo (input, lowBand);
    const Pair sub = sections.processStereo (input, subBand);
    const Pair warmBandOut = sections.processStereo (input, warmBand);
    const Pair high = sections.processStereo (input, highBand);

    // One programme-dependent release time serves all four stages.
    const double peakLow = largerLane (absolute (low));
    const double rms = rmsWindow.updateRmsWindow (peakLow, sampleRate);
    const double release = releaseCoefficient (rms, peakLow);

    // The programme level (slot 0) and the warm band's level (slot 1).
    const Pair levels = envelopes.followEnvelopes (
        mainLevelSlot, warmLevelSlot,
        Pair{std::max (peakLow, largerLane (absolute (high))), largerLane (absolute (warmBandOut))},
        splat (rate.attack60), splat (rate.release250));
    const double mainLevel = levels[0];

    // Stage envelopes, the low and sub stages side by side for each channel.
    const Pair attacks{rate.attack15, rate.attack60};
    const Pair leftInputs = Pair{low[0], sub[0]} * amounts.gainBottom;
    const Pair rightInputs = Pair{low[1], sub[1]} * amounts.gainBottom;
    const Pair leftEnvelopes =
        envelopes.followEnvelopes (lowStageSlot, subStageSlot, absolute (leftInputs), attacks, splat (release));
    const Pair rightEnvelopes = envelopes.followEnvelopes (lowStageSlot + rightSide, subStageSlot + rightSide,
                                                           absolute (rightInputs), attacks, splat (release));

    // The warm stage's make-up gain is its own reduction and cancels it, so only its envelopes matter: the
    // warm band reaches the mix as 0.6 * Warm * gainWarm * band.
    envelopes.followEnvelopes (warmStageSlot, warmStageSlot + rightSide, absolute (warmBandOut * amounts.gainWarm),
                               splat (rate.attack60), splat (release));

    // Every band stage is linked, so each band's gain is common to both sides and the mid can be formed from
    // the side sums. In mono the right side contributes nothing: the mid is half the left sum.
    const Pair bandSums = monoOutput ? Pair{low[0], sub[0]} : Pair{low[0], sub[0]} + Pair{low[1], sub[1]};

    // A gain, positive and finite, cannot change a zero it multiplies, not even its sign. In the silence
    // after loud input the bands reach exact zeros within a second, while the levels that the gains compare
    // take minutes to decay to zero, through the costly part of the curves; so gains that would only
    // multiply zeros are not computed.
    const bool bandsSilent = bandSums[0] == 0.0 && bandSums[1] == 0.0;
    const Pair bandGains =
        bandsSilent ? splat (1.0) : bandStageGains (larger (leftEnvelopes, rightEnvelopes), mainLevel);
    const double warmSum = monoOutput ? warmBandOut[0] : warmBandOut[0] + warmBandOut[1];
    const Pair weighted = bandGains * amounts.bandWeights * bandSums;
    const double mid = (weighted[0] + weighted[1]) + amounts.warmWeight * warmSum;

    // The output stage; while it stays below its knee, which is most of the time, it leaves the mid as it is.
    const double outputEnvelope =
        envelopes.followEnvelopes (outputStageSlot, outputStageSlot + rightSide, splat (std::abs (mid)),
                                   splat (rate.attack15), splat (release))[0];
    // The input's own content below 150 Hz is replaced by the processed mid.
    const Pair aboveLowBand = input - low;
    const bool outputSilent = mid == 0.0 && aboveLowBand[0] == 0.0 && aboveLowBand[1] == 0.0;
    const Pair gainAndDucking = outputSilent ? splat (1.0) : outputStageGains (outputEnvelope, mainLevel);
    const Pair result = gainAndDucking[1] * aboveLowBand + gainAndDucking[0] * mid;
    *outLeft = result[0];

    if (monoOutput)
        return result[0];

    *outRight = result[1];
    return result[1];
}
} // namespace previousEngine
