/*
 * Designs second-order high-pass and band-pass sections from the bilinear-transform formulas, then
 * hands the raw coefficients, a0 included, to store for the given section.
 */
#include "SectionBank.h"

#include <cmath>

namespace enhancer
{
namespace
{
constexpr double ln2 = 0.6931471805599453;
} // namespace

void SectionBank::reset() noexcept
{
    sections = {};
    paired = {};
    histories = {};
    angles = {};
}

void SectionBank::designHighPass (double sampleRate, double frequency, double q, int section) noexcept
{
    const auto& angle = angleFor (frequency * twoPi / sampleRate, section);
    // Alpha is sin w0 / 2Q; for example, Q = 0.5 gives alpha = sin w0.
    const double alpha = angle.sinW0 / (q + q);

    Coefficients c;
    c.a0 = 1.0 + alpha;
    c.a1 = -2.0 * angle.cosW0;
    c.a2 = 1.0 - alpha;
    c.b1 = -(1.0 + angle.cosW0);
    c.b0 = (1.0 + angle.cosW0) * 0.5;
    c.b2 = c.b0;
    store (section, c);
}

void SectionBank::designBandPass (double sampleRate, double frequency, double bandwidthOctaves, int section) noexcept
{
    const double w0 = frequency * twoPi / sampleRate;
    const auto& angle = angleFor (w0, section);
    const double t = ln2 * 0.5 * bandwidthOctaves * w0;
    // Dividing by sin w0 inside sinh corrects the octave bandwidth for the bilinear transform's
    // frequency warping.
    const double alpha = std::sinh (t / angle.sinW0) * angle.sinW0;

    Coefficients c;
    c.a0 = 1.0 + alpha;
    c.a1 = -2.0 * angle.cosW0;
    c.a2 = 1.0 - alpha;
    // With b1 zero and b2 equal to -b0, the gain at the centre frequency is b0 / a0 times two over
    // a0 - a2, which is 0 dB.
    c.b0 = alpha;
    c.b1 = 0.0;
    c.b2 = -alpha;
    store (section, c);
}
} // namespace enhancer
