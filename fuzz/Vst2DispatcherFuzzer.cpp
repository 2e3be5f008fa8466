// The built VST 2 plug-in, loaded as a host loads it, driven by a fuzzed sequence of host calls:
// chunks, parameters and their text entry, can-do strings, speaker arrangements, sample rates
// (zero and absurd ones included), block sizes, suspend and resume, and processing of either
// precision. Every call that hands the plug-in a pointer gets a valid buffer of the size a real host
// gives. Editor opcodes need a window system and stay out.
//
// Checked beyond the sanitizers: amounts read back inside 0..1 and on their grid, and switches show
// what they read as; texts the plug-in writes end within their buffer; a chunk restores to itself;
// a block of ordinary finite input, processed after preparation at any rate the host sent (zero,
// negative, tiny and huge ones included) with no huge input since, comes out finite.

#include "FuzzedSignal.h"
#include "LoadedVst2Plugin.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <memory>
#include <string>

namespace
{
constexpr int largestBlock = 8192;
constexpr std::size_t textBufferSize = 512;

void fail (const char* what)
{
    std::fprintf (stderr, "VST 2 dispatcher fuzzer: %s\n", what);
    std::abort();
}

// A block the plug-in could have written: magic, length, text, zero byte.
std::string stateBlock (const std::string& text)
{
    const auto length = static_cast<std::uint32_t> (text.size());
    std::string block = "VC2!";
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back (static_cast<char> (length >> shift));
    return block + text + '\0';
}

// One instance serves every input (opening one per input costs a hundred times more): each input
// starts it from the state of a freshly opened instance.
struct Session
{
    Session (LoadedVst2Plugin& instance, const std::string& freshChunk) : plugin (instance)
    {
        plugin.dispatch (effMainsChanged, 0, 0);
        plugin.dispatch (effSetBypass, 0, 0);
        plugin.dispatch (effSetProcessPrecision, 0, kVstProcessPrecision32);
        plugin.dispatch (effSetProgram, 0, 0);

        VstSpeakerArrangement stereo{};
        stereo.type = kSpeakerArrStereo;
        stereo.numChannels = 2;
        stereo.speakers[0].type = kSpeakerL;
        stereo.speakers[1].type = kSpeakerR;
        auto output = stereo;
        plugin.dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr> (&stereo), &output);

        plugin.dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
        plugin.dispatch (effSetBlockSize, 0, blockSize);

        // A resume and suspend leave the plug-in to prepare itself at the next first block, as a
        // fresh instance does.
        plugin.dispatch (effMainsChanged, 0, 1);
        plugin.dispatch (effMainsChanged, 0, 0);
        plugin.setChunk (freshChunk);
    }

    LoadedVst2Plugin& plugin;

    // What the plug-in was last told, and the framework's wrapper as it stands: the first block
    // after a resume, or after it was opened, prepares the plug-in at the host's current rate if it
    // is switched off; that preparation counts as a resume again, so the block after it may prepare
    // once more. Other blocks while switched off (some hosts send them) come out silent.
    float sampleRate = 44100.0f;
    VstIntPtr blockSize = 1024;
    bool mainsOn = false;
    bool firstBlockPending = true;

    // Whether the last preparation is one the output check holds for.
    bool checkOutput = false;

    void setChunk (FuzzedDataProvider& input)
    {
        std::string block;

        if (input.ConsumeBool())
        {
            block = input.ConsumeRandomLengthString (4096);
        }
        else
        {
            // A block the plug-in could have written, with fuzzed values: reaches the restore itself.
            block = stateBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MYPLUGINSETTINGS tnEnableBottom=\"" +
                                input.ConsumeRandomLengthString (8) + "\" tnEnableWarm=\"" +
                                input.ConsumeRandomLengthString (8) + "\" tnBottom=\"" +
                                input.ConsumeRandomLengthString (24) + "\" tnWarm=\"" +
                                input.ConsumeRandomLengthString (24) + "\"/>");
        }

        plugin.setChunk (block, input.ConsumeBool());
        checkParameters();
    }

    void chunkRestoresToItself (FuzzedDataProvider& input)
    {
        const auto program = input.ConsumeBool();
        const auto first = plugin.chunk (program);

        if (first.empty())
            fail ("no chunk");

        plugin.setChunk (first, program);

        if (plugin.chunk (program) != first)
            fail ("a chunk, restored and read again, changed");
    }

    // The amounts (2, 3) read back inside 0..1 and on their 0.001 grid. A switch keeps the value a
    // host gave it, as it comes, but reads and shows as on exactly when that value is at least 0.5.
    void checkParameters()
    {
        for (const int amount : {2, 3})
        {
            const auto value = plugin.getParameter (amount);

            if (!(value >= 0.0f && value <= 1.0f))
                fail ("an amount read back outside 0..1");

            if (std::abs (value * 1000.0f - std::round (value * 1000.0f)) > 1e-3f)
                fail ("an amount off the 0.001 grid");
        }

        for (const int toggle : {0, 1})
            if ((plugin.getParameter (toggle) >= 0.5f) != (plugin.parameterDisplay (toggle) == "On"))
                fail ("a switch shown otherwise than its value reads");
    }

    void setParameter (FuzzedDataProvider& input)
    {
        const auto index = input.ConsumeIntegralInRange<VstInt32> (-2, 5);
        const auto value =
            input.ConsumeBool() ? input.ConsumeProbability<float>() : fuzzedSignal::fromBits<float> (input);
        plugin.setParameter (index, value);
        checkParameters();
    }

    void enterParameterText (FuzzedDataProvider& input)
    {
        auto text = input.ConsumeRandomLengthString (64);
        plugin.dispatch (effString2Parameter, input.ConsumeIntegralInRange<VstInt32> (-2, 5), 0, text.data());
        checkParameters();
    }

    void readText (FuzzedDataProvider& input)
    {
        static constexpr VstInt32 textOpcodes[] = {effGetParamLabel,   effGetParamDisplay,       effGetParamName,
                                                   effGetProgramName,  effGetProgramNameIndexed, effGetEffectName,
                                                   effGetVendorString, effGetProductString};
        std::array<char, textBufferSize> buffer;
        buffer.fill ('\x7f');
        plugin.dispatch (input.PickValueInArray (textOpcodes), input.ConsumeIntegralInRange<VstInt32> (-2, 5), 0,
                         buffer.data());

        // A request the plug-in does not answer leaves the buffer as it was; an answer must end.
        const auto written = std::any_of (buffer.begin(), buffer.end(), [] (char c) { return c != '\x7f'; });

        if (written && std::memchr (buffer.data(), '\0', buffer.size()) == nullptr)
            fail ("a text left unterminated");
    }

    void setProgramName (FuzzedDataProvider& input)
    {
        // The interface allows 24 bytes with the terminating zero.
        auto name = input.ConsumeRandomLengthString (23);
        plugin.dispatch (effSetProgramName, 0, 0, name.data());
    }

    void canDo (FuzzedDataProvider& input)
    {
        static const char* const known[] = {"receiveVstEvents",
                                            "receiveVstMidiEvent",
                                            "sendVstEvents",
                                            "sendVstMidiEvent",
                                            "receiveVstTimeInfo",
                                            "bypass",
                                            "offline",
                                            "plugAsChannelInsert",
                                            "plugAsSend",
                                            "mixDryWet",
                                            "noRealTime",
                                            "multipass",
                                            "metapass",
                                            "1in1out",
                                            "2in2out",
                                            "hasCockosExtensions",
                                            "hasCockosViewAsConfig",
                                            "MPE",
                                            "supportsViewDpiScaling"};
        auto feature =
            input.ConsumeBool() ? std::string (input.PickValueInArray (known)) : input.ConsumeRandomLengthString (64);
        plugin.canDo (feature.c_str());
    }

    static void fillArrangement (FuzzedDataProvider& input, VstSpeakerArrangement& arrangement)
    {
        std::memset (&arrangement, 0, sizeof arrangement);
        arrangement.type = input.ConsumeIntegralInRange<VstInt32> (kSpeakerArrUserDefined, kSpeakerArr102 + 1);
        arrangement.numChannels = input.ConsumeIntegralInRange<VstInt32> (0, 8);

        for (int i = 0; i < arrangement.numChannels; ++i)
            arrangement.speakers[i].type = input.ConsumeIntegralInRange<VstInt32> (-1, kSpeakerLfe2 + 1);
    }

    void setSpeakerArrangement (FuzzedDataProvider& input)
    {
        VstSpeakerArrangement in, out;
        fillArrangement (input, in);
        fillArrangement (input, out);
        plugin.dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr> (&in), &out);
    }

    void getSpeakerArrangement()
    {
        VstSpeakerArrangement* in = nullptr;
        VstSpeakerArrangement* out = nullptr;
        plugin.dispatch (effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr> (&in), &out);

        for (auto* arrangement : {in, out})
            if (arrangement != nullptr && (arrangement->numChannels < 0 || arrangement->numChannels > 8))
                fail ("an arrangement with an impossible channel count");
    }

    void getPinProperties (FuzzedDataProvider& input)
    {
        VstPinProperties properties{};
        plugin.dispatch (input.ConsumeBool() ? effGetInputProperties : effGetOutputProperties,
                         input.ConsumeIntegralInRange<VstInt32> (-1, 3), 0, &properties);
    }

    void setSampleRate (FuzzedDataProvider& input)
    {
        static constexpr float rates[] = {44100.0f, 48000.0f, 96000.0f, 192000.0f, 8000.0f, 768000.0f, 0.0f, -48000.0f,
                                          1.0f,     100.0f,   1.0e-30f, 1.0e9f,    3.0e38f, INFINITY,  NAN};
        sampleRate = input.ConsumeBool() ? input.PickValueInArray (rates) : fuzzedSignal::fromBits<float> (input);
        plugin.dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
    }

    void setBlockSize (FuzzedDataProvider& input)
    {
        blockSize = input.ConsumeIntegralInRange<VstIntPtr> (-1, largestBlock);
        plugin.dispatch (effSetBlockSize, 0, blockSize);
    }

    void mainsChanged (FuzzedDataProvider& input)
    {
        mainsOn = input.ConsumeBool();
        plugin.dispatch (effMainsChanged, 0, mainsOn ? 1 : 0);

        if (mainsOn)
            prepared();
    }

    void prepared()
    {
        firstBlockPending = true;
        checkOutput = true;
    }

    template <typename Sample> void process (FuzzedDataProvider& input)
    {
        // A host never sends more than the block size it announced; before any resume the plug-in
        // prepares itself at the first block.
        const auto limit = static_cast<int> (std::clamp<VstIntPtr> (blockSize, 0, largestBlock));
        const auto length = input.ConsumeIntegralInRange<int> (0, limit);

        if (std::exchange (firstBlockPending, false) && !mainsOn)
        {
            mainsOn = true;
            prepared();
        }

        // As many channels as the plug-in has, each at least one sample long, as hosts give them.
        const auto channels =
            static_cast<std::size_t> (std::max ({plugin.effect().numInputs, plugin.effect().numOutputs, 1}));
        const auto bufferLength = static_cast<std::size_t> (std::max (length, 1));
        std::vector<std::vector<Sample>> inputs (channels), outputs (channels, std::vector<Sample> (bufferLength));
        fuzzedSignal::fill (input, inputs, length);

        for (auto& channel : inputs)
            channel.resize (bufferLength);

        if (!fuzzedSignal::allOrdinary (inputs))
            for (const auto& channel : inputs)
                for (const auto x : channel)
                    if (std::isfinite (x) && std::abs (static_cast<double> (x)) > fuzzedSignal::ordinaryLimit)
                        checkOutput = false; // its tail may be huge for a while: checked no further

        const auto ordinary = fuzzedSignal::allOrdinary (inputs);
        std::vector<Sample*> in, out;

        for (std::size_t c = 0; c < channels; ++c)
        {
            in.push_back (inputs[c].data());
            out.push_back (outputs[c].data());
        }

        if constexpr (std::is_same_v<Sample, float>)
            plugin.effect().processReplacing (&plugin.effect(), in.data(), out.data(), length);
        else
            plugin.effect().processDoubleReplacing (&plugin.effect(), in.data(), out.data(), length);

        if (checkOutput && ordinary && !fuzzedSignal::allFinite (out.data(), plugin.effect().numOutputs, length))
            fail ("ordinary finite input came out not finite");
    }

    void otherQueries (FuzzedDataProvider& input)
    {
        static constexpr VstInt32 queries[] = {
            effGetProgram,    effGetPlugCategory,         effGetVendorVersion,
            effGetTailSize,   effGetVstVersion,           effKeysRequired,
            effIdentify,      effGetNumMidiInputChannels, effGetNumMidiOutputChannels,
            effCanBeAutomated};
        const auto opcode = input.PickValueInArray (queries);

        // The framework's wrapper multiplies the tail by the host's rate and converts the product to
        // an int, which is undefined for a rate that is not finite; that is the framework's, not ours.
        if (opcode == effGetTailSize && !std::isfinite (sampleRate))
            return;

        plugin.dispatch (opcode, input.ConsumeIntegralInRange<VstInt32> (-2, 5));
    }

    void settings (FuzzedDataProvider& input)
    {
        switch (input.ConsumeIntegralInRange<int> (0, 3))
        {
        case 0:
            plugin.dispatch (effSetProgram, 0, input.ConsumeIntegralInRange<VstIntPtr> (-1, 2));
            break;
        case 1:
            plugin.dispatch (effSetProcessPrecision, 0,
                             input.ConsumeBool() ? kVstProcessPrecision64 : kVstProcessPrecision32);
            break;
        case 2:
            plugin.dispatch (effSetBypass, 0, input.ConsumeBool() ? 1 : 0);
            break;
        default:
            plugin.dispatch (effSetTotalSampleToProcess, 0, input.ConsumeIntegral<VstInt32>());
            break;
        }
    }
};

std::unique_ptr<LoadedVst2Plugin> instance;
std::string freshChunk;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Loaded before fuzzing starts, so that the plug-in's coverage counters are registered.
    instance = std::make_unique<LoadedVst2Plugin> (TARNOVELL_VST2_PLUGIN);
    freshChunk = instance->chunk();

    // Closed at exit before the library's own static objects go, as a host closes its plug-ins
    // before it quits: registered after the library was loaded, this runs before its destructors.
    std::atexit ([] { instance.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input (data, size);
    Session session (*instance, freshChunk);

    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step)
    {
        switch (input.ConsumeIntegralInRange<int> (0, 15))
        {
        case 0:
            session.setChunk (input);
            break;
        case 1:
            session.chunkRestoresToItself (input);
            break;
        case 2:
            session.setParameter (input);
            break;
        case 3:
            session.enterParameterText (input);
            break;
        case 4:
            session.readText (input);
            break;
        case 5:
            session.setProgramName (input);
            break;
        case 6:
            session.canDo (input);
            break;
        case 7:
            session.setSpeakerArrangement (input);
            break;
        case 8:
            session.getSpeakerArrangement();
            break;
        case 9:
            session.getPinProperties (input);
            break;
        case 10:
            session.setSampleRate (input);
            break;
        case 11:
            session.setBlockSize (input);
            break;
        case 12:
            session.mainsChanged (input);
            break;
        case 13:
            session.process<float> (input);
            break;
        case 14:
            session.process<double> (input);
            break;
        default:
            if (input.ConsumeBool())
                session.otherQueries (input);
            else
                session.settings (input);
            break;
        }
    }

    return 0;
}
