#pragma once

// Sample blocks drawn from fuzzer input, for the processing and dispatcher fuzzers.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace fuzzedSignal
{
// Below this magnitude a finite sample counts as ordinary programme (far above any real level).
constexpr double ordinaryLimit = 1.0e6;

template <typename Sample> bool isOrdinary (Sample x)
{
    return std::isfinite (x) && std::abs (static_cast<double> (x)) <= ordinaryLimit;
}

template <typename Sample> Sample fromBits (FuzzedDataProvider& input)
{
    using Bits = std::conditional_t<sizeof (Sample) == 4, std::uint32_t, std::uint64_t>;
    const auto bits = input.ConsumeIntegral<Bits>();
    Sample value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

// Values a hostile or broken host could send, any of which may sit among ordinary samples.
template <typename Sample> Sample specialValue (FuzzedDataProvider& input)
{
    const double specials[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1.0e-310,
                               -4.9e-324,
                               1.0e-8,
                               5.0e-9,
                               1.0e6,
                               3.0e38,
                               -3.4e38,
                               1.0e154,
                               1.0e300,
                               -1.7e308,
                               0.0,
                               -0.0,
                               1.0};
    return static_cast<Sample> (input.PickValueInArray (specials));
}

// Fills `channels` with a block: a short motif of raw bit patterns, special values and ordinary
// samples, tiled over the block, optionally on top of a sine, so that short inputs still give
// long blocks with real signal in them.
template <typename Sample> void fill (FuzzedDataProvider& input, std::vector<std::vector<Sample>>& channels, int length)
{
    for (auto& channel : channels)
    {
        channel.assign (static_cast<std::size_t> (length), Sample{});

        const auto motifLength = input.ConsumeIntegralInRange<int> (1, 16);
        std::vector<Sample> motif;

        for (int i = 0; i < motifLength; ++i)
        {
            switch (input.ConsumeIntegralInRange<int> (0, 3))
            {
            case 0:
                motif.push_back (fromBits<Sample> (input));
                break;
            case 1:
                motif.push_back (specialValue<Sample> (input));
                break;
            default:
                motif.push_back (static_cast<Sample> (input.ConsumeIntegral<std::int16_t>() / 32768.0));
                break;
            }
        }

        const auto sineLevel = input.ConsumeBool() ? input.ConsumeFloatingPointInRange<double> (0.0, 2.0) : 0.0;
        const auto cyclesPerSample = input.ConsumeFloatingPointInRange<double> (0.0, 0.5);

        for (int i = 0; i < length; ++i)
            channel[static_cast<std::size_t> (i)] =
                static_cast<Sample> (static_cast<double> (motif[static_cast<std::size_t> (i % motifLength)]) +
                                     sineLevel * std::sin (6.283185307179586 * cyclesPerSample * i));
    }
}

template <typename Sample> bool allOrdinary (const std::vector<std::vector<Sample>>& channels)
{
    for (const auto& channel : channels)
        for (const auto x : channel)
            if (!isOrdinary (x))
                return false;

    return true;
}

template <typename Sample> bool allFinite (const Sample* const* channels, int numChannels, int length)
{
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < length; ++i)
            if (!std::isfinite (channels[c][i]))
                return false;

    return true;
}
} // namespace fuzzedSignal
