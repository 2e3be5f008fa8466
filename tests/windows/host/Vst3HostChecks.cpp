// One VST 3 plug-in held to another build of it, through what a host reads from each. Built for Linux
// it records that from the Linux plug-in (with the Linux VST 2 plug-in's chunk for the same values);
// built for Windows it reads the same from the Windows plug-in under Wine and compares, one check a
// line, with the record and with what the formats' rules and our parameters fix independently.
//
//   tarnovell-vst3-checks record VST3_MODULE VST2_PLUGIN FOLDER
//   tarnovell-vst3-checks check VST3_MODULE FOLDER
//
// Exit status 0 when everything was recorded or every check passed.

#include "LoadedVst2Plugin.h"
#include "LoadedVst3Module.h"
#include "Vst3StateForms.h"
#include "support/HarnessSettings.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int signalLength = 24000;
// Uneven blocks, the longest the size the plug-in is prepared for, so that block edges fall anywhere.
const std::vector<int> blockSizes = {512, 37, 256, 1, 480};
constexpr int largestBlock = 512;

// The VST 2 plug-in's parameters in its order, every one away from its default.
const float vst2Values[] = {0.0f, 1.0f, 0.123f, 0.75f};

template <typename Interface> Interface* queried (FUnknown* object)
{
    void* result = nullptr;
    if (object->queryInterface (Interface::iid, &result) != kResultOk || result == nullptr)
        throw std::runtime_error ("the plug-in lacks an interface a host needs");
    return static_cast<Interface*> (result);
}

std::string narrow (const Vst::TChar* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += *text < 128 ? static_cast<char> (*text) : '?';
    return result;
}

// The audio component and its edit controller, connected to each other as a host pairs them.
class PluginInstance
{
public:
    explicit PluginInstance (const LoadedVst3Module& module)
    {
        const auto info = module.findClass (kVstAudioEffectClass);
        if (!info.has_value() || (component = module.createComponent (info->cid)) == nullptr)
            throw std::runtime_error ("no audio component");
        processor = queried<Vst::IAudioProcessor> (component);

        TUID controllerId{};
        void* created = nullptr;
        if (component->getControllerClassId (controllerId) != kResultTrue ||
            module.factory().createInstance (controllerId, Vst::IEditController::iid, &created) != kResultOk ||
            created == nullptr)
            throw std::runtime_error ("no edit controller");
        controller = static_cast<Vst::IEditController*> (created);
        if (controller->initialize (nullptr) != kResultOk)
            throw std::runtime_error ("the edit controller does not initialise");

        componentPoint = queried<Vst::IConnectionPoint> (component);
        controllerPoint = queried<Vst::IConnectionPoint> (controller);
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    ~PluginInstance()
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
        componentPoint->release();
        controllerPoint->release();
        controller->terminate();
        controller->release();
        processor->release();
        LoadedVst3Module::releaseComponent (component);
    }

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    // Through the controller, as a host's automation sets them while the plug-in is not playing.
    void apply (const HarnessSettings& settings)
    {
        const std::pair<const char*, double> values[] = {{"EnableBottom", settings.enableBottom ? 1.0 : 0.0},
                                                         {"EnableWarm", settings.enableWarm ? 1.0 : 0.0},
                                                         {"Bottom", settings.bottom},
                                                         {"Warm", settings.warm}};
        for (const auto& [title, value] : values)
            if (controller->setParamNormalized (parameterId (title), value) != kResultOk)
                throw std::runtime_error (std::string ("cannot set ") + title);
    }

    std::string state()
    {
        MemoryStream out;
        if (component->getState (&out) != kResultOk)
            throw std::runtime_error ("getState failed");
        return std::string (out.getData(), static_cast<size_t> (out.getSize()));
    }

    tresult tryRestore (const std::string& stored)
    {
        MemoryStream in (const_cast<char*> (stored.data()), static_cast<TSize> (stored.size()));
        return component->setState (&in);
    }

    void restore (const std::string& stored)
    {
        if (tryRestore (stored) != kResultOk)
            throw std::runtime_error ("setState refused the state");
    }

    // "id title default steps flags", one line per parameter in the controller's order.
    std::string parameters()
    {
        std::string lines;
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info{};
            controller->getParameterInfo (i, info);
            char line[256];
            std::snprintf (line, sizeof (line), "%" PRIu32 " %s default %.17g steps %d flags %d\n", info.id,
                           narrow (info.title).c_str(), info.defaultNormalizedValue, static_cast<int> (info.stepCount),
                           static_cast<int> (info.flags));
            lines += line;
        }
        return lines;
    }

    std::string buses()
    {
        std::string lines;
        for (const auto type : {Vst::kAudio, Vst::kEvent})
            for (const auto direction : {Vst::kInput, Vst::kOutput})
            {
                const auto count = component->getBusCount (type, direction);
                lines += std::string (type == Vst::kAudio ? "audio" : "event") +
                         (direction == Vst::kInput ? " inputs " : " outputs ") + std::to_string (count) + "\n";
                for (int32 i = 0; i < count; ++i)
                {
                    Vst::BusInfo info{};
                    component->getBusInfo (type, direction, i, info);
                    Vst::SpeakerArrangement arrangement = 0;
                    processor->getBusArrangement (direction, i, arrangement);
                    lines += " " + narrow (info.name) + ": " + std::to_string (info.channelCount) + " channels" +
                             (info.busType == Vst::kMain ? ", main" : ", aux") +
                             (info.flags & Vst::BusInfo::kDefaultActive ? ", active" : "") + ", arrangement " +
                             std::to_string (arrangement) + "\n";
                }
            }
        return lines;
    }

    // The test signal, stereo, processed in the given precision; the output's samples as bytes,
    // channel after channel.
    template <typename Sample> std::string process (const std::vector<std::vector<double>>& signal)
    {
        constexpr auto sampleSize = sizeof (Sample) == sizeof (float) ? Vst::kSample32 : Vst::kSample64;
        if (processor->canProcessSampleSize (sampleSize) != kResultTrue)
            throw std::runtime_error ("the plug-in refuses the sample size");

        Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
        Vst::ProcessSetup setup{Vst::kRealtime, sampleSize, largestBlock, sampleRate};
        if (processor->setBusArrangements (&stereo, 1, &stereo, 1) != kResultTrue ||
            component->activateBus (Vst::kAudio, Vst::kInput, 0, true) != kResultTrue ||
            component->activateBus (Vst::kAudio, Vst::kOutput, 0, true) != kResultTrue ||
            processor->setupProcessing (setup) != kResultOk || component->setActive (true) != kResultOk)
            throw std::runtime_error ("the plug-in does not start");
        processor->setProcessing (true);

        std::vector<std::vector<Sample>> in (2, std::vector<Sample> (largestBlock));
        auto out = in;
        std::vector<std::vector<Sample>> result (2, std::vector<Sample> (signal[0].size()));
        Sample* inputs[] = {in[0].data(), in[1].data()};
        Sample* outputs[] = {out[0].data(), out[1].data()};

        Vst::AudioBusBuffers inputBus{};
        inputBus.numChannels = 2;
        Vst::AudioBusBuffers outputBus{};
        outputBus.numChannels = 2;
        if constexpr (sampleSize == Vst::kSample32)
        {
            inputBus.channelBuffers32 = inputs;
            outputBus.channelBuffers32 = outputs;
        }
        else
        {
            inputBus.channelBuffers64 = inputs;
            outputBus.channelBuffers64 = outputs;
        }

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = sampleSize;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;

        size_t start = 0;
        for (size_t block = 0; start < signal[0].size(); ++block)
        {
            const auto count =
                std::min (static_cast<size_t> (blockSizes[block % blockSizes.size()]), signal[0].size() - start);
            for (size_t c = 0; c < 2; ++c)
                for (size_t i = 0; i < count; ++i)
                    in[c][i] = static_cast<Sample> (signal[c][start + i]);

            data.numSamples = static_cast<int32> (count);
            if (processor->process (data) != kResultOk)
                throw std::runtime_error ("process failed");

            for (size_t c = 0; c < 2; ++c)
                std::copy_n (out[c].begin(), count, result[c].begin() + static_cast<std::ptrdiff_t> (start));
            start += count;
        }

        processor->setProcessing (false);
        component->setActive (false);

        std::string bytes;
        for (const auto& channel : result)
            bytes.append (reinterpret_cast<const char*> (channel.data()), channel.size() * sizeof (Sample));
        return bytes;
    }

private:
    Vst::ParamID parameterId (const std::string& title)
    {
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info{};
            if (controller->getParameterInfo (i, info) == kResultOk && narrow (info.title) == title)
                return info.id;
        }
        throw std::runtime_error ("no parameter " + title);
    }

    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
};

// Bass (a 50 Hz triangle at half of full scale) under white noise at a twentieth, each channel its
// own noise. Exact arithmetic only, no maths library: both builds feed the plug-in the same bits.
std::vector<std::vector<double>> testSignal()
{
    std::vector<std::vector<double>> signal (2, std::vector<double> (signalLength));
    std::uint32_t noise = 12345;
    constexpr int period = 960;
    for (int i = 0; i < signalLength; ++i)
        for (auto& channel : signal)
        {
            const auto phase = i % period;
            const auto triangle = phase < period / 2 ? -1.0 + 4.0 * phase / period : 3.0 - 4.0 * phase / period;
            noise = noise * 1664525u + 1013904223u;
            channel[static_cast<size_t> (i)] = 0.5 * triangle + 0.05 * (noise / 2147483648.0 - 1.0);
        }
    return signal;
}

// A GUID keeps its 32-bit and two 16-bit fields little-endian; reading order is big-endian.
std::string guidInReadingOrder (std::string guid)
{
    std::reverse (guid.begin(), guid.begin() + 4);
    std::reverse (guid.begin() + 4, guid.begin() + 6);
    std::reverse (guid.begin() + 6, guid.begin() + 8);
    return guid;
}

std::string classIdOf (const LoadedVst3Module& module)
{
    const auto info = module.findClass (kVstAudioEffectClass);
    if (!info.has_value())
        throw std::runtime_error ("no audio component class");
    return std::string (info->cid, sizeof (info->cid));
}

// Everything compared between the builds, by name, read from one module.
std::string observe (const LoadedVst3Module& module, const std::string& name, const std::string& vst2Chunk)
{
    const auto signal = testSignal();
    PluginInstance instance (module);

    if (name == "class-id")
        return classIdOf (module);
    if (name == "buses")
        return instance.buses();
    if (name == "parameters")
        return instance.parameters();
    if (name == "state")
    {
        instance.apply (HarnessSettings{});
        return instance.state();
    }
    if (name == "processed-32" || name == "processed-64")
    {
        instance.apply (HarnessSettings{});
        return name == "processed-32" ? instance.process<float> (signal) : instance.process<double> (signal);
    }
    if (name == "state-from-vst2-chunk")
    {
        instance.restore (vst3StateForms::wrappedBankRecord (vst2Chunk));
        return instance.state();
    }
    throw std::logic_error ("nothing observed as " + name);
}

const char* const observedNames[] = {"class-id",     "buses",        "parameters",           "state",
                                     "processed-32", "processed-64", "state-from-vst2-chunk"};

std::string readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in)
        throw std::runtime_error ("cannot read " + path);
    return bytes.str();
}

void writeFile (const std::string& path, const std::string& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data(), static_cast<std::streamsize> (bytes.size()));
    if (!out.flush())
        throw std::runtime_error ("cannot write " + path);
}

int record (const std::string& vst3Module, const std::string& vst2Plugin, const std::string& folder)
{
    LoadedVst2Plugin vst2 (vst2Plugin);
    for (int i = 0; i < 4; ++i)
        vst2.setParameter (i, vst2Values[i]);
    const auto chunk = vst2.chunk();
    writeFile (folder + "/vst2-chunk", chunk);

    // The class id that the VST 2 plug-in names for its VST 3 replacement, in a Windows GUID's layout.
    char fuid[16]{};
    if (vst2.dispatch (effVendorSpecific, static_cast<VstInt32> (vst3StateForms::fourCharacters ("stCA")),
                       static_cast<VstIntPtr> (vst3StateForms::fourCharacters ("FUID")), fuid) != 1)
        throw std::runtime_error ("the VST 2 plug-in names no replacement class id");
    writeFile (folder + "/vst2-fuid", std::string (fuid, sizeof (fuid)));

    const LoadedVst3Module module (vst3Module);
    for (const auto* name : observedNames)
        writeFile (folder + "/" + name, observe (module, name, chunk));
    return 0;
}

// Where two blocks of samples first differ by more than the tolerance, and by how much; empty when
// none does. Prints the largest difference when there is one.
template <typename Sample>
std::string sampleDifference (const std::string& actual, const std::string& expected, double tolerance = 0.0)
{
    if (actual.size() != expected.size())
        return std::to_string (actual.size()) + " bytes, not " + std::to_string (expected.size());
    std::vector<Sample> a (actual.size() / sizeof (Sample)), e (a.size());
    std::memcpy (a.data(), actual.data(), actual.size());
    std::memcpy (e.data(), expected.data(), expected.size());

    double largest = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto difference = std::abs (static_cast<double> (a[i]) - static_cast<double> (e[i]));
        if (!(difference <= tolerance))
        {
            char text[128];
            std::snprintf (text, sizeof (text), "sample %zu is %.17g, not %.17g", i, static_cast<double> (a[i]),
                           static_cast<double> (e[i]));
            return text;
        }
        largest = std::max (largest, difference);
    }
    if (largest > 0.0)
        std::printf ("note: the largest difference is %.3g\n", largest);
    return {};
}

std::string difference (const std::string& what, const std::string& actual, const std::string& expected)
{
    return actual == expected ? std::string{}
                              : what + " differs (" + std::to_string (actual.size()) + " bytes, " +
                                    std::to_string (expected.size()) + " expected)";
}

int check (const std::string& vst3Module, const std::string& folder)
{
    const LoadedVst3Module module (vst3Module);
    const auto chunk = readFile (folder + "/vst2-chunk");
    const auto fromLinux = [&] (const char* name) { return readFile (folder + "/" + name); };
    const auto fromThisModule = [&] (const char* name) { return observe (module, name, chunk); };

    // The four parameters as a host lists them: the id is the framework's hash of our parameter's
    // id text (31 * h + c over its characters, top bit cleared), the default our own.
    const std::string ourParameters[] = {"1556068648 EnableBottom default 1 ", "1584352450 EnableWarm default 0 ",
                                         "1139298629 Bottom default 0 ", "1277773855 Warm default 0 "};
    const std::string stereoBuses = "audio inputs 1\n Input: 2 channels, main, active, arrangement 3\n"
                                    "audio outputs 1\n Output: 2 channels, main, active, arrangement 3\n"
                                    "event inputs 0\nevent outputs 0\n";

    struct Check
    {
        const char* name;
        std::function<std::string()> failure;
    };
    const Check checks[] = {
        {"class id: the VST 2 plug-in's FUID, the same GUID as on Linux",
         [&]
         {
             // Where the interfaces are COM's (Windows), a class id is a GUID in memory, as the VST 2
             // plug-in gives it; elsewhere its bytes are in reading order. Both read "VST", the plug-in
             // code and the name's first nine characters in lower case.
             const auto id = fromThisModule ("class-id");
             if (COM_COMPATIBLE && id != fromLinux ("vst2-fuid"))
                 return std::string ("not the VST 2 plug-in's FUID");
             const auto inReadingOrder = COM_COMPATIBLE ? guidInReadingOrder (id) : id;
             return inReadingOrder != "VSTTrnvtarnovell"
                        ? "not the FUID: " + inReadingOrder
                        : difference ("the class id in reading order", inReadingOrder, fromLinux ("class-id"));
         }},
        {"buses: one stereo main bus in and out, no event bus, as on Linux",
         [&]
         {
             const auto buses = fromThisModule ("buses");
             return buses != stereoBuses ? "buses:\n" + buses : difference ("buses", buses, fromLinux ("buses"));
         }},
        {"parameters: our four ids, titles and defaults first, all as on Linux",
         [&]
         {
             const auto list = fromThisModule ("parameters");
             std::istringstream lines (list);
             std::string line;
             for (const auto& expected : ourParameters)
                 if (!std::getline (lines, line) || line.rfind (expected, 0) != 0)
                     return "expected \"" + expected + "...\", listed:\n" + list;
             return difference ("the parameter list", list, fromLinux ("parameters"));
         }},
        {"state for the same settings: Linux's block, byte for byte",
         [&] { return difference ("the state", fromThisModule ("state"), fromLinux ("state")); }},
        {"Linux's state block restored and saved again: unchanged",
         [&]
         {
             PluginInstance instance (module);
             instance.restore (fromLinux ("state"));
             return difference ("the state saved again", instance.state(), fromLinux ("state"));
         }},
        {"single precision: Linux's output, bit for bit",
         [&] { return sampleDifference<float> (fromThisModule ("processed-32"), fromLinux ("processed-32")); }},
        // The builds' maths libraries (glibc's and MinGW-w64's) round the filters' sines and cosines
        // and the level's logarithm differently in the last bit, which moves a double sample by a
        // step or two of its last bit (2.2e-16 at most when this was written); a real fault moves it
        // by far more than the 1e-15 allowed. In single precision those steps vanish in the
        // rounding, and the samples match exactly.
        {"double precision: Linux's output within 1e-15",
         [&] { return sampleDifference<double> (fromThisModule ("processed-64"), fromLinux ("processed-64"), 1e-15); }},
        {"the output is the effect's: neither silence nor the input passed through",
         [&]
         {
             std::string input;
             for (const auto& channel : testSignal())
                 input.append (reinterpret_cast<const char*> (channel.data()), channel.size() * sizeof (double));
             const auto output = fromThisModule ("processed-64");
             std::vector<double> samples (output.size() / sizeof (double));
             std::memcpy (samples.data(), output.data(), samples.size() * sizeof (double));
             const auto peak = std::accumulate (samples.begin(), samples.end(), 0.0,
                                                [] (double p, double x) { return std::max (p, std::abs (x)); });
             if (peak < 0.1)
                 return "the output's peak is " + std::to_string (peak);
             return sampleDifference<double> (output, input).empty() ? std::string ("the output is the input")
                                                                     : std::string{};
         }},
        {"the Linux VST 2 plug-in's chunk restores, kept whole in the state, as on Linux",
         [&]
         {
             const auto state = fromThisModule ("state-from-vst2-chunk");
             const auto headers = vst3StateForms::wrappedBankRecord ("").size();
             if (state.compare (0, 4, "VstW") != 0 || state.compare (headers, chunk.size(), chunk) != 0)
                 return std::string ("the chunk is not behind the headers");
             return difference ("the state", state, fromLinux ("state-from-vst2-chunk"));
         }},
        // The framework's private-data trailer (a zero, the data, its size, "JUCEPrivateData") holding
        // trees nested without end, which the unpatched wrapper follows until the stack runs out.
        {"a state nesting 300,000 trees in its private data: refused, the plug-in's state kept",
         [&]
         {
             std::string trees;
             for (int i = 0; i < 300000; ++i)
                 trees += std::string ("t\0\0\x01\x01", 5);
             trees += std::string ("t\0\0\0", 4);
             auto hostile = chunk;
             vst3StateForms::appendLittleEndian (hostile, 0, 8);
             hostile += trees;
             vst3StateForms::appendLittleEndian (hostile, trees.size(), 8);
             hostile += "JUCEPrivateData";

             PluginInstance instance (module);
             instance.restore (fromLinux ("state"));
             if (instance.tryRestore (hostile) != kResultFalse)
                 return std::string ("setState did not refuse it");
             return difference ("the state afterwards", instance.state(), fromLinux ("state"));
         }},
    };

    int failures = 0;
    for (const auto& c : checks)
    {
        std::string failure;
        try
        {
            failure = c.failure();
        }
        catch (const std::exception& e)
        {
            failure = e.what();
        }
        std::printf ("%s %s%s%s\n", failure.empty() ? "PASS" : "FAIL", c.name, failure.empty() ? "" : ": ",
                     failure.c_str());
        failures += failure.empty() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    try
    {
        if (arguments.size() == 4 && arguments[0] == "record")
            return record (arguments[1], arguments[2], arguments[3]);
        if (arguments.size() == 3 && arguments[0] == "check")
            return check (arguments[1], arguments[2]);
    }
    catch (const std::exception& e)
    {
        std::fprintf (stderr, "%s\n", e.what());
        return 1;
    }

    std::fprintf (stderr, "usage: tarnovell-vst3-checks record VST3_MODULE VST2_PLUGIN FOLDER\n"
                          "       tarnovell-vst3-checks check VST3_MODULE FOLDER\n");
    return 2;
}
