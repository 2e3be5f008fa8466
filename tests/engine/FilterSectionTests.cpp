#include "SectionBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using enhancer::Pair;
using enhancer::SectionBank;

namespace
{
constexpr double twoPi = 6.283185307179586;

enum class Design
{
    lowPass,
    highPass,
    bandPass
};

struct CornerCase
{
    std::string name;
    Design design;
    double frequency;
    double shape; // Q, or bandwidth in octaves for the band-pass
    double sampleRate;
    // Steady response to sin (w0 n) at the design frequency: gain * sin (w0 n + phase).
    double gain;
    double phase;
};

void design (SectionBank& bank, const CornerCase& c)
{
    switch (c.design)
    {
    case Design::lowPass:
        bank.designLowPass (c.sampleRate, c.frequency, c.shape, 0);
        break;
    case Design::highPass:
        bank.designHighPass (c.sampleRate, c.frequency, c.shape, 0);
        break;
    case Design::bandPass:
        bank.designBandPass (c.sampleRate, c.frequency, c.shape, 0);
        break;
    }
}

class SectionAtItsDesignFrequency : public testing::TestWithParam<CornerCase>
{
};
} // namespace

// The designs put the corner exactly at w0: the band-pass passes it with unity gain and zero phase,
// the low-pass and high-pass with gain Q and a quarter-period lag or lead.
TEST_P (SectionAtItsDesignFrequency, GivesTheTextbookGainAndPhase)
{
    const auto& c = GetParam();
    SectionBank bank;
    bank.reset();
    design (bank, c);

    const double w0 = twoPi * c.frequency / c.sampleRate;
    const auto settled = static_cast<int> (2.0 * c.sampleRate);
    double worst = 0.0;

    for (int n = 0; n < settled + 4800; ++n)
    {
        const double y = bank.processSection (std::sin (w0 * n), 0, 0);

        if (n >= settled)
            worst = std::max (worst, std::abs (y - c.gain * std::sin (w0 * n + c.phase)));
    }

    // Not far below 1e-6: where the output crosses zero at a sample, the flush of outputs below 1e-8 nudges
    // the steady state.
    EXPECT_LT (worst, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (
    TheEnginesBands, SectionAtItsDesignFrequency,
    testing::Values (CornerCase{"sub_band_44k", Design::bandPass, 57.0, 1.1, 44100.0, 1.0, 0.0},
                     CornerCase{"sub_band_48k", Design::bandPass, 57.0, 1.1, 48000.0, 1.0, 0.0},
                     CornerCase{"warm_band_48k", Design::bandPass, 284.0, 2.5, 48000.0, 1.0, 0.0},
                     CornerCase{"warm_band_96k", Design::bandPass, 284.0, 2.5, 96000.0, 1.0, 0.0},
                     CornerCase{"low_band_bottom_off", Design::lowPass, 150.0, 0.707, 48000.0, 0.707, -twoPi / 4},
                     CornerCase{"low_band_bottom_full", Design::lowPass, 150.0, 1.007, 44100.0, 1.007, -twoPi / 4},
                     CornerCase{"high_band", Design::highPass, 800.0, 0.707, 48000.0, 0.707, twoPi / 4}),
    [] (const auto& testCase) { return testCase.param.name; });

TEST (SectionBank, FiltersBothChannelsOfAPairExactlyAsOneChannelAtATime)
{
    SectionBank paired, single;
    paired.reset();
    single.reset();

    for (auto* bank : {&paired, &single})
        bank->designBandPass (48000.0, 284.0, 2.5, 2);

    for (int n = 0; n < 20000; ++n)
    {
        const double l = std::sin (0.01 * n) + 0.3 * std::sin (0.37 * n);
        const double r = std::cos (0.013 * n) * (n % 5000 < 2500 ? 1.0 : 0.0);
        const Pair y = paired.processStereo (Pair{l, r}, 2);

        ASSERT_EQ (y[0], single.processSection (l, 2, 0)) << n;
        ASSERT_EQ (y[1], single.processSection (r, 2, 1)) << n;
    }
}

TEST (SectionBank, RedesigningKeepsTheHistory)
{
    SectionBank steady, redesigned;
    steady.reset();
    redesigned.reset();
    steady.designLowPass (48000.0, 150.0, 0.707, 0);
    auto input = [] (int n) { return std::sin (twoPi * 60.0 * n / 48000.0); };

    // The same design before every sample changes nothing.
    double last = 0.0;

    for (int n = 0; n < 4800; ++n)
    {
        redesigned.designLowPass (48000.0, 150.0, 0.707, 0);
        last = redesigned.processSection (input (n), 0, 0);
        ASSERT_EQ (last, steady.processSection (input (n), 0, 0)) << n;
    }

    // A new Q changes the coefficients but the output carries on from the history, without the jump to
    // near zero that cleared state would give.
    redesigned.designLowPass (48000.0, 150.0, 1.007, 0);
    EXPECT_NE (redesigned.coefficients (0).a0, steady.coefficients (0).a0);
    const double next = redesigned.processSection (input (4800), 0, 0);
    EXPECT_GT (std::abs (last), 0.1);
    EXPECT_LT (std::abs (next - last), 0.01);
}

TEST (SectionBank, SilenceAfterASignalDecaysToExactZeroWithoutDenormals)
{
    SectionBank bank;
    bank.reset();
    bank.designLowPass (44100.0, 150.0, 1.007, 0);
    bank.designBandPass (44100.0, 57.0, 1.1, 1);
    bank.designBandPass (44100.0, 284.0, 2.5, 2);
    bank.designHighPass (44100.0, 800.0, 0.707, 3);

    for (int n = 0; n < 4410; ++n)
        for (int s = 0; s < 4; ++s)
            bank.processStereo (Pair{0.8 * std::sin (0.02 * n), -0.5 * std::sin (0.05 * n)}, s);

    int lastNonZero = -1;

    for (int n = 0; n < 5 * 44100; ++n)
    {
        for (int s = 0; s < 4; ++s)
        {
            const Pair y = bank.processStereo (Pair{0.0, 0.0}, s);

            for (int lane = 0; lane < 2; ++lane)
            {
                if (y[lane] != 0.0)
                {
                    ASSERT_GE (std::abs (y[lane]), 1e-8) << "tail entered the range below the flush";
                    lastNonZero = n;
                }
            }
        }
    }

    EXPECT_GE (lastNonZero, 0);
    EXPECT_LT (lastNonZero, 4 * 44100) << "some band still rings after four seconds of silence";
}
