// Block processing driven as a host would, in any order: preparation at sample rates from 8 kHz to
// 768 kHz with mono or stereo buses, blocks of either precision and 0 to 4096 samples holding any
// values (not-a-number, infinities, subnormals, huge), and parameter changes between blocks through
// automation or text entry, with any value.
//
// Invariant: a block whose inputs are all finite and ordinary comes out finite, whatever came before.
// A single-precision block is the exception only while the tail of a finite input near the top of
// the single-precision range still exceeds that range after the lift.

#include "FuzzedSignal.h"

#include "processor/TarnovellAudioProcessor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int largestBlock = 4096;

// Inputs above this can leave a tail beyond the single-precision range once lifted.
constexpr double nearSinglePrecisionTop = 1.0e37;

struct Session
{
    TarnovellAudioProcessor processor;
    int channels = 2;
    bool nearTopSincePreparation = false;

    void prepare (FuzzedDataProvider& input)
    {
        static constexpr double commonRates[] = {8000.0,   11025.0,  16000.0,  22050.0,  32000.0,
                                                 44100.0,  48000.0,  88200.0,  96000.0,  176400.0,
                                                 192000.0, 352800.0, 384000.0, 705600.0, 768000.0};
        channels = input.ConsumeBool() ? 2 : 1;
        const auto rate = input.ConsumeBool() ? input.PickValueInArray (commonRates)
                                              : input.ConsumeFloatingPointInRange<double> (8000.0, 768000.0);
        const auto maximumBlock = input.ConsumeIntegralInRange<int> (1, largestBlock);

        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);

        if (!processor.setBusesLayout (layout))
            fail ("a mono or stereo layout was refused");

        processor.setRateAndBufferSizeDetails (rate, maximumBlock);
        processor.prepareToPlay (rate, maximumBlock);
        nearTopSincePreparation = false;
    }

    void changeParameter (FuzzedDataProvider& input)
    {
        auto* parameter = processor.getParameters()[input.ConsumeIntegralInRange<int> (0, 3)];

        if (input.ConsumeBool())
        {
            const auto value =
                input.ConsumeBool() ? input.ConsumeProbability<float>() : fuzzedSignal::fromBits<float> (input);
            parameter->setValueNotifyingHost (value);
        }
        else
        {
            // What a user could type for a number; raw bytes from a host are the dispatcher fuzzer's.
            static constexpr char typeable[] = "0123456789.,-+eE nainfINFxX%dB";
            juce::String text;

            for (auto length = input.ConsumeIntegralInRange<int> (0, 24); length > 0; --length)
                text += typeable[input.ConsumeIntegralInRange<std::size_t> (0, sizeof (typeable) - 2)];

            parameter->setValueNotifyingHost (parameter->getValueForText (text));
        }
    }

    template <typename Sample> void processBlock (FuzzedDataProvider& input)
    {
        const auto length = input.ConsumeIntegralInRange<int> (0, largestBlock);
        std::vector<std::vector<Sample>> signal (static_cast<std::size_t> (channels));
        fuzzedSignal::fill (input, signal, length);

        const auto ordinary = fuzzedSignal::allOrdinary (signal);

        for (const auto& channel : signal)
            for (const auto x : channel)
                if (std::isfinite (x) && std::abs (static_cast<double> (x)) > nearSinglePrecisionTop)
                    nearTopSincePreparation = true;

        std::vector<Sample*> pointers;
        for (auto& channel : signal)
            pointers.push_back (channel.data());

        juce::AudioBuffer<Sample> buffer (pointers.data(), channels, length);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        const auto exempt = std::is_same_v<Sample, float> && nearTopSincePreparation;

        if (ordinary && !exempt && !fuzzedSignal::allFinite (buffer.getArrayOfReadPointers(), channels, length))
            fail ("ordinary finite input came out not finite");
    }

    static void fail (const char* what)
    {
        std::fprintf (stderr, "block processing fuzzer: %s\n", what);
        std::abort();
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input (data, size);
    static Session session;

    // Each input starts from the defaults and a fresh preparation, so that a finding replays alone.
    for (auto* parameter : session.processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    session.prepare (input);

    // A handful of steps per input keeps each run short; state carries across the steps.
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step)
    {
        switch (input.ConsumeIntegralInRange<int> (0, 4))
        {
        case 0:
            session.prepare (input);
            break;
        case 1:
        case 2:
            session.changeParameter (input);
            break;
        case 3:
            session.processBlock<float> (input);
            break;
        default:
            session.processBlock<double> (input);
            break;
        }
    }

    return 0;
}
