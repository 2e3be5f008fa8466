/*
 * Produces the enhancer's stereo output one sample at a time, straight from its formulas. Four
 * biquad sections split each channel into low, sub, warm and high bands. A window of squared
 * low-band peaks sets a program-dependent release, while two detector envelopes set the levels the
 * band dynamics stages compare against. The processed bands are summed to mid, run through an
 * output stage, and added to the input minus its low band, ducked by part of the output stage's
 * reduction. All state lives in envelopes, sections, histories and window, and reset zeroes it.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The enhancer as its formulas are written, recomputing every design, coefficient and gain on every
// sample with the C library's functions. Slow on purpose: it is what the engine is checked against and
// benchmarked against, and nothing here is shipped.
class ReferenceEnhancer
{
public:
    void reset()
    {
        envelopes.fill (0.0);

        for (auto& s : sections)
            s.fill (0.0);

        for (auto& section : histories)
            for (auto& channel : section)
                channel.fill (0.0);

        // An empty window makes the next update build one at that update's rate.
        window = RmsWindow{};
    }

    double envelope (int slot) const { return envelopes[static_cast<std::size_t> (slot)]; }
    // 0 until the first sample, then 0.4·rate entries.
    int rmsWindowLength() const { return static_cast<int> (window.buffer.size()); }

    double processSample (double left, double right, double* outLeft, double* outRight, double rate,
                          double bottomAmount, double warmAmount, bool bottomEnabled, bool warmEnabled, bool monoOutput)
    {
        // When the rate or an amount is a constant at the call site, the compiler would otherwise evaluate
        // sin, sinh and exp of it at compile time, correctly rounded, where the engine calls the C library.
        const double sampleRate = opaque (rate);
        // A disabled effect acts as an amount of 0 in every formula below.
        const double B = opaque (bottomEnabled ? bottomAmount : 0.0);
        const double W = opaque (warmEnabled ? warmAmount : 0.0);

        // Redesigned on every sample; only coefficients change, so histories carry on. The
        // low-pass Q runs from 0.707 at B = 0 to 1.007 at B = 1.
        designLowPass (sampleRate, 150.0, B * 0.3 + 0.707, 0);
        designBandPass (sampleRate, 57.0, 1.1, 1);
        designBandPass (sampleRate, 284.0, 2.5, 2);
        designHighPass (sampleRate, 800.0, 0.707, 3);

        // Each section keeps separate histories for channel 0 (left) and channel 1 (right), so
        // these calls do not disturb one another.
        const double lowL = processSection (left, 0, 0);
        const double lowR = processSection (right, 0, 1);
        const double subL = processSection (left, 1, 0);
        const double subR = processSection (right, 1, 1);
        const double warmL = processSection (left, 2, 0);
        const double warmR = processSection (right, 2, 1);
        const double highL = processSection (left, 3, 0);
        const double highR = processSection (right, 3, 1);

        double lowOutL = 0.0, lowOutR = 0.0, subOutL = 0.0, subOutR = 0.0;
        double warmOutL = 0.0, warmOutR = 0.0, outStageL = 0.0, outStageR = 0.0;

        const double peakLow = std::max (std::abs (lowL), std::abs (lowR));
        const double rms = updateRmsWindow (peakLow, sampleRate);

        double releaseMs;
        // The 1e-5 offsets keep silence at a ratio of 1 (350 ms). The release shortens as the peak
        // exceeds the RMS: rms 0.25 and peak 0.5 give about 175.8 ms.
        const double r = rms + 1e-5;
        const double p = peakLow + 1e-5;

        if (r > p)
            releaseMs = 350.0;
        else
            releaseMs = (r / p) * 348.4 + 1.6;

        const double att = smoothingCoefficient (sampleRate, 60.0);
        const double rel = smoothingCoefficient (sampleRate, 250.0);
        // Slot 0 follows the larger of the low and high band magnitudes, and slot 1 the warm band;
        // both use 60 ms attack and 250 ms release.
        const double env0 = followEnvelope (0, std::max ({peakLow, std::abs (highL), std::abs (highR)}), att, rel);
        const double env1 = followEnvelope (1, std::max (std::abs (warmL), std::abs (warmR)), att, rel);

        // Boost of B·4.5 dB, e.g. B = 1 gives 10^0.225 ≈ 1.679.
        const double gainBottom = std::exp (std::log (10.0) * (B * 4.5 / 20.0));
        const double gainWarm = std::exp (std::log (10.0) * (W * 4.5 / 20.0));
        // Only an exactly zero envelope floors to −160 dB here; any positive value converts.
        const double level0 = env0 == 0.0 ? -160.0 : 20.0 * std::log10 (env0);
        const double level1 = env1 == 0.0 ? -160.0 : 20.0 * std::log10 (env1);

        // Each dynamics stage uses envelope slots n and n + 8 for its two channels, here 2 to 5
        // and 10 to 13. The thresholds come from the detector levels, so the bands are compressed
        // relative to them.
        processDynamics (2, gainBottom * lowL, gainBottom * lowR, &lowOutL, &lowOutR, sampleRate, 15.0, releaseMs,
                         level0, 100.0, 10.4, 1.0, monoOutput);
        processDynamics (3, gainBottom * subL, gainBottom * subR, &subOutL, &subOutR, sampleRate, 60.0, releaseMs,
                         level0, 100.0, 10.4, 1.0, monoOutput);
        const double reductionWarm =
            processDynamics (4, gainWarm * warmL, gainWarm * warmR, &warmOutL, &warmOutR, sampleRate, 60.0, releaseMs,
                             level1, 100.0, 10.4, 1.0, monoOutput);

        // Gives back in linear gain the dB that the warm stage took off.
        const double makeup = std::exp (std::log (10.0) * (reductionWarm / 20.0));
        // Warm enters at 0.6·W, sub at B and low in full; the same mid feeds both inputs of the
        // output stage, so its two channels match.
        const double sumR = makeup * (warmOutR * 0.6) * W + (subOutR * B + lowOutR);
        const double sumL = makeup * (warmOutL * 0.6) * W + (subOutL * B + lowOutL);
        const double mid = (sumR + sumL) * 0.5;

        const double reductionOut = processDynamics (5, mid, mid, &outStageL, &outStageR, sampleRate, 15.0, releaseMs,
                                                     level0 + 6.0, 1.5, 3.0, 1.0, monoOutput);

        // The dry path loses a fifth of the output stage's reduction in dB: a 5 dB reduction gives
        // −1 dB, about 0.891.
        const double duck = std::exp (std::log (10.0) * ((-reductionOut * 0.2) / 20.0));

        *outLeft = duck * (left - lowL) + outStageL;

        // In mono only the left output is written and returned.
        if (monoOutput)
            return *outLeft;

        *outRight = duck * (right - lowR) + outStageR;
        return *outRight;
    }

private:
    // a0, a1, a2, b0, b1, b2
    using Coefficients = std::array<double, 6>;
    // x1, x2, y1, y2
    using History = std::array<double, 4>;

    static double opaque (double x)
    {
        // The compiler must perform the store and the load of a volatile object, so the value is
        // known only at run time.
        volatile double hidden = x;
        return hidden;
    }

    // buffer holds squared samples, runningSum is their sum, position is the slot overwritten
    // next, and builtRate is the rate the buffer was sized for.
    struct RmsWindow
    {
        double runningSum = 0.0;
        int position = 0;
        std::vector<double> buffer;
        double builtRate = 0.0;
    };

    void designLowPass (double sampleRate, double, double q, int section)
    {
        // At 48000 Hz w0 ≈ 0.019635; with q = 0.707, alpha ≈ 0.013886.
        const double w0 = 942.4777960769379 / sampleRate;
        const double alpha = std::sin (w0) / (q + q);
        auto& c = sections[static_cast<std::size_t> (section)];
        c[0] = 1.0 + alpha;
        c[1] = -2.0 * std::cos (w0);
        c[2] = 1.0 - alpha;
        c[4] = 1.0 - std::cos (w0);
        // Low-pass numerator: b1 = 1 − cos w0, with b0 and b2 equal to half of it.
        c[3] = c[4] * 0.5;
        c[5] = c[4] * 0.5;
    }

    void designHighPass (double sampleRate, double, double, int section)
    {
        // At 48000 Hz w0 ≈ 0.10472; alpha is sin w0 / 1.414 whatever Q is passed.
        const double w0 = 5026.548245743669 / sampleRate;
        const double alpha = std::sin (w0) / 1.414;
        auto& c = sections[static_cast<std::size_t> (section)];
        c[0] = 1.0 + alpha;
        c[1] = -2.0 * std::cos (w0);
        c[2] = 1.0 - alpha;
        c[4] = -(1.0 + std::cos (w0));
        c[3] = (1.0 + std::cos (w0)) * 0.5;
        c[5] = c[3];
    }

    void designBandPass (double sampleRate, double frequency, double bandwidthOctaves, int section)
    {
        const double w0 = (frequency * 6.283185307179586) / sampleRate;
        const double t = std::log (2.0) * 0.5 * bandwidthOctaves * w0;
        // Bandwidth in octaves sets alpha. For 284 Hz and 2.5 octaves at 48000 Hz, w0 ≈ 0.037176
        // and alpha ≈ 0.0364; with b0 = alpha, b1 = 0 and b2 = −alpha, the gain at w0 is 1.
        const double alpha = std::sinh (t / std::sin (w0)) * std::sin (w0);
        auto& c = sections[static_cast<std::size_t> (section)];
        c[0] = 1.0 + alpha;
        c[1] = -2.0 * std::cos (w0);
        c[2] = 1.0 - alpha;
        c[3] = alpha;
        c[4] = 0.0;
        c[5] = -alpha;
    }

    double processSection (double x, int section, int channel)
    {
        const auto& c = sections[static_cast<std::size_t> (section)];
        auto& h = histories[static_cast<std::size_t> (section)][static_cast<std::size_t> (channel)];
        // Direct form I: numerator taps on the last two inputs, feedback on the last two outputs,
        // all divided by a0.
        double y = (c[3] * x + c[4] * h[0] + c[5] * h[1] - c[1] * h[2] - c[2] * h[3]) / c[0];
        h[1] = h[0];
        h[0] = x;

        // Outputs below 1e-8 are stored as 0 before they feed back, so a tail after silence ends
        // at exactly zero; the input history keeps the real x.
        if (std::abs (y) < 1e-8)
            y = 0.0;

        h[3] = h[2];
        h[2] = y;
        return y;
    }

    double updateRmsWindow (double x, double sampleRate)
    {
        // The window is rebuilt empty on first use or on any rate change, with trunc(0.4·rate)
        // entries, e.g. 17640 at 44100 Hz.
        if (window.buffer.empty() || window.builtRate != sampleRate)
        {
            window.buffer = std::vector<double> (static_cast<std::size_t> (0.4 * sampleRate), 0.0);
            window.runningSum = 0.0;
            window.position = 0;
            window.builtRate = sampleRate;
        }

        const auto n = static_cast<int> (window.buffer.size());
        const double v = x * x;
        double d = window.runningSum - window.buffer[static_cast<std::size_t> (window.position)];

        // Rounding in the running sum can leave it a little below the outgoing square; clamping
        // keeps the level from going negative.
        if (d < 0.0)
            d = 0.0;

        window.runningSum = d + v;
        window.buffer[static_cast<std::size_t> (window.position)] = v;
        // Divides by the full length even while the window fills, so a single 0.5 at 48000 Hz
        // gives 0.5 / √19200.
        const double rms = std::sqrt (window.runningSum / static_cast<double> (n));

        if (++window.position >= n)
            window.position = 0;

        return rms;
    }

    static double smoothingCoefficient (double sampleRate, double milliseconds)
    {
        // Gives k = 0.01^(1/N) with N = rate·ms/1000 samples, so N steps shrink the distance to a
        // constant input to 1 %.
        return std::exp (std::log (0.01) / (sampleRate * milliseconds * 0.001));
    }

    double followEnvelope (int slot, double x, double attackCoefficient, double releaseCoefficient)
    {
        double e = envelopes[static_cast<std::size_t> (slot)];
        // The attack is used only when the input is strictly above the envelope; an equal input
        // takes the release and leaves the envelope unchanged.
        const double k = x > e ? attackCoefficient : releaseCoefficient;
        e = (e - x) * k + x;
        envelopes[static_cast<std::size_t> (slot)] = e;
        return e;
    }

    static double levelToDecibels (double v) { return v < 1e-8 ? -160.0 : 20.0 * std::log10 (v); }

    // Unchanged below the knee, slope 1/ratio above it, and a quadratic blend inside. At threshold
    // 0, ratio 100 and knee 10.4, l = 10.4 gives 0.104 from both branches, so the curve is
    // continuous.
    static double staticCurve (double l, double threshold, double ratio, double knee)
    {
        if (l <= threshold - knee)
            return l;

        if (l > threshold + knee)
            return (l - threshold) / ratio + threshold;

        const double u = l - threshold + knee;
        return ((1.0 / ratio - 1.0) * u * u) / (knee * 4.0) + l;
    }

    double processDynamics (int slot, double inputA, double inputB, double* outA, double* outB, double sampleRate,
                            double attackMs, double releaseMs, double thresholdDb, double ratio, double kneeDb,
                            double link, bool monoOutput)
    {
        const double ka = smoothingCoefficient (sampleRate, attackMs);
        const double kr = smoothingCoefficient (sampleRate, releaseMs);
        const double eA = followEnvelope (slot, std::abs (inputA), ka, kr);
        const double eB = followEnvelope (slot + 8, std::abs (inputB), ka, kr);
        const double lA = levelToDecibels (eA);
        const double lB = levelToDecibels (eB);
        const double gA = staticCurve (lA, thresholdDb, ratio, kneeDb) - lA;
        const double gB = staticCurve (lB, thresholdDb, ratio, kneeDb) - lB;
        // Every call here passes link = 1, so both channels take the smaller of the two gains, the
        // deeper cut.
        const double m = std::min (gA, gB) * link;
        const double linkedA = (1.0 - link) * gA + m;
        const double linkedB = (1.0 - link) * gB + m;
        // Returned as a positive number of dB taken off by the more reduced channel.
        const double r = -std::min (linkedA, linkedB);
        *outA = std::exp (std::log (10.0) * (linkedA / 20.0)) * inputA;

        if (monoOutput)
            return r;

        *outB = std::exp (std::log (10.0) * (linkedB / 20.0)) * inputB;
        return r;
    }

    // Slots 0 and 1 are the detectors, and each dynamics stage uses slot n for channel A and n + 8
    // for channel B; histories are indexed by section, then channel.
    std::array<double, 16> envelopes{};
    std::array<Coefficients, 32> sections{};
    std::array<std::array<History, 8>, 32> histories{};
    RmsWindow window;
};
