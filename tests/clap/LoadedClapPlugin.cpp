/*
 * Hosts a CLAP plug-in for tests. ClapModule opens the shared library, checks and initialises its
 * clap_entry and fetches the plug-in factory. LoadedClapPlugin then creates and initialises one
 * instance with a host whose host_data points back at the object, so HostCallbacks can record
 * timers and main-thread callback requests on it. Parameter changes reach the plug-in through
 * EventList, either by flush or inside process, and state bytes pass through ReadStream and
 * WriteStream, which move at most chunkSize bytes per call. activate must come before process, and
 * the destructor undoes only the steps that succeeded, in reverse order.
 */
#include "LoadedClapPlugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace
{
// Parameter events of one block, in the order (and so the time order) they were given.
struct EventList
{
    // list.get hands out pointers into this vector, so it must not grow once the list has been
    // given to the plug-in.
    std::vector<clap_event_param_value> events;

    // The -1 in note_id, port_index, channel and key is the CLAP wildcard, so each value applies
    // to the parameter as a whole and not to one note or channel.
    explicit EventList (const std::vector<ParameterEvent>& changes)
    {
        for (const auto& change : changes)
        {
            clap_event_param_value event{};
            // header.size tells the plug-in how large the struct behind the header is; the plug-in
            // reads the value fields through it.
            event.header.size = sizeof (event);
            event.header.time = change.time;
            event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
            event.header.type = CLAP_EVENT_PARAM_VALUE;
            event.param_id = change.id;
            event.cookie = nullptr; // allowed: the plug-in then finds the parameter by its id
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = change.value;
            events.push_back (event);
        }

        // ctx points at this object, so an EventList must not be copied or moved after
        // construction: a copy's list would still read the original's events.
        list.ctx = this;
        list.size = [] (const clap_input_events* l)
        { return static_cast<uint32_t> (static_cast<const EventList*> (l->ctx)->events.size()); };
        list.get = [] (const clap_input_events* l, uint32_t index) -> const clap_event_header*
        {
            const auto& all = static_cast<const EventList*> (l->ctx)->events;
            // An index past the end gives null instead of reading beyond the vector.
            return index < all.size() ? &all[index].header : nullptr;
        };
    }

    clap_input_events list{};
};

// Events the plug-in sends back (value changes from its editor) are accepted and dropped.
const clap_output_events discardingOutput{nullptr,
                                          [] (const clap_output_events*, const clap_event_header*) { return true; }};

// Serves the bytes of a caller-owned string, which must outlive the load. A read that returns 0
// marks the end of the stream.
struct ReadStream
{
    const std::string& bytes;
    size_t chunkSize;
    size_t position = 0;
    clap_istream stream{};

    ReadStream (const std::string& data, size_t chunk) : bytes (data), chunkSize (chunk)
    {
        stream.ctx = this;
        stream.read = [] (const clap_istream* s, void* buffer, uint64_t size) -> int64_t
        {
            auto& me = *static_cast<ReadStream*> (s->ctx);
            // Each read is capped by the room offered, by chunkSize and by what is left. For
            // example, 10 bytes with a chunk size of 4 come out as reads of 4, 4, 2 and then 0.
            const auto count = std::min ({static_cast<size_t> (size), me.chunkSize, me.bytes.size() - me.position});
            std::memcpy (buffer, me.bytes.data() + me.position, count);
            me.position += count;
            return static_cast<int64_t> (count);
        };
    }
};

// Accepts at most chunkSize bytes per write and reports the shorter count, so a plug-in has to
// loop until all of its bytes are taken. A plug-in that ignores the reported count loses the rest.
struct WriteStream
{
    std::string bytes;
    size_t chunkSize;
    clap_ostream stream{};

    explicit WriteStream (size_t chunk) : chunkSize (chunk)
    {
        stream.ctx = this;
        stream.write = [] (const clap_ostream* s, const void* buffer, uint64_t size) -> int64_t
        {
            auto& me = *static_cast<WriteStream*> (s->ctx);
            // With a chunk size of 7, a write of 20 bytes keeps 7, and the plug-in must send the
            // remaining 13 in later calls.
            const auto count = std::min (static_cast<size_t> (size), me.chunkSize);
            me.bytes.append (static_cast<const char*> (buffer), count);
            return static_cast<int64_t> (count);
        };
    }
};

} // namespace

// The host's side of the extensions the plug-in may use; host_data is the LoadedClapPlugin.
struct HostCallbacks
{
    // host_data is set to the LoadedClapPlugin in its constructor, so this cast recovers that
    // object.
    static LoadedClapPlugin& self (const clap_host* host) { return *static_cast<LoadedClapPlugin*> (host->host_data); }

    // The map is ordered, so the new id is one above the highest registered id, and the first id
    // is 1. With 1 and 3 registered, the next id is 4.
    static bool registerTimer (const clap_host* host, uint32_t periodMs, clap_id* id)
    {
        auto& timers = self (host).registeredTimers;
        *id = timers.empty() ? 1 : timers.rbegin()->first + 1;
        timers[*id] = periodMs;
        return true;
    }

    // Reports success only when exactly that id was registered.
    static bool unregisterTimer (const clap_host* host, clap_id id)
    {
        return self (host).registeredTimers.erase (id) == 1;
    }

    // Only sets the flag. The plug-in's on_main_thread runs later, when the test calls
    // serviceCallbacks.
    static void requestCallback (const clap_host* host) { self (host).callbackRequested = true; }

    // The extension tables are function statics shared by every instance. Their rescan, clear,
    // mark-dirty and latency callbacks do nothing, and every gui request returns false.
    static const void* getExtension (const clap_host*, const char* id)
    {
        static const clap_host_timer_support timerSupport{registerTimer, unregisterTimer};
        static const clap_host_params params{[] (const clap_host*, clap_param_rescan_flags) {},
                                             [] (const clap_host*, clap_id, clap_param_clear_flags) {},
                                             [] (const clap_host*) {}};
        static const clap_host_state state{[] (const clap_host*) {}};
        static const clap_host_latency latency{[] (const clap_host*) {}};
        static const clap_host_gui gui{[] (const clap_host*) {},
                                       [] (const clap_host*, uint32_t, uint32_t) { return false; },
                                       [] (const clap_host*) { return false; }, [] (const clap_host*) { return false; },
                                       [] (const clap_host*, bool) {}};

        const std::pair<const char*, const void*> extensions[]{
            {CLAP_EXT_TIMER_SUPPORT, &timerSupport},
            {CLAP_EXT_PARAMS, &params},
            {CLAP_EXT_STATE, &state},
            {CLAP_EXT_LATENCY, &latency},
            {CLAP_EXT_GUI, &gui},
        };

        for (const auto& [name, extension] : extensions)
            if (std::strcmp (name, id) == 0)
                return extension;

        // Any other extension is reported as absent.
        return nullptr;
    }
};

ClapModule::ClapModule (const std::string& path)
{
    // RTLD_NOW resolves every symbol at once, so an unresolved symbol fails here and not in the
    // middle of a test. RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
    auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        throw std::runtime_error ("cannot load " + path + ": " + dlerror());

    pluginEntry = static_cast<const clap_plugin_entry*> (dlsym (library, "clap_entry"));

    if (pluginEntry == nullptr)
        throw std::runtime_error (path + " has no clap_entry");

    // The version is checked before init is called, and init receives the library's path.
    if (!clap_version_is_compatible (pluginEntry->clap_version) || !pluginEntry->init (path.c_str()))
        throw std::runtime_error (path + " refused to start");

    pluginFactory = static_cast<const clap_plugin_factory*> (pluginEntry->get_factory (CLAP_PLUGIN_FACTORY_ID));

    if (pluginFactory == nullptr)
        throw std::runtime_error (path + " has no plug-in factory");
}

LoadedClapPlugin::LoadedClapPlugin (const ClapModule& module, const std::string& pluginId)
{
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "Tarnovell test host";
    host.vendor = "VELOR-AUDIO";
    host.url = "";
    host.version = "1.0.0";
    host.get_extension = HostCallbacks::getExtension;
    host.request_restart = [] (const clap_host*) {};
    host.request_process = [] (const clap_host*) {};
    host.request_callback = HostCallbacks::requestCallback;

    // create_plugin returns null for an id the factory does not offer, and that is turned into the
    // exception below.
    instance = module.factory().create_plugin (&module.factory(), &host, pluginId.c_str());

    if (instance == nullptr)
        throw std::runtime_error ("the factory made no plug-in " + pluginId);

    // A constructor that throws never runs the destructor, so the instance has to be destroyed
    // here before throwing.
    if (!instance->init (instance))
    {
        instance->destroy (instance);
        throw std::runtime_error ("plug-in " + pluginId + " failed to initialise");
    }
}

// Undoes activate in reverse order, stopping processing before deactivating and destroying last.
// The flags mean that only the steps that happened are undone.
LoadedClapPlugin::~LoadedClapPlugin()
{
    if (processing)
        instance->stop_processing (instance);

    if (active)
        instance->deactivate (instance);

    instance->destroy (instance);
}

std::vector<clap_param_info> LoadedClapPlugin::parameters() const
{
    const auto* params = extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    std::vector<clap_param_info> result;

    if (params == nullptr)
        return result;

    // A plug-in without the params extension yields an empty list. A failed get_info throws rather
    // than returning a list with gaps.
    for (uint32_t i = 0; i < params->count (instance); ++i)
    {
        clap_param_info info{};
        if (!params->get_info (instance, i, &info))
            throw std::runtime_error ("no information for parameter " + std::to_string (i));
        result.push_back (info);
    }

    return result;
}

// A linear search by display name that returns the first match.
clap_id LoadedClapPlugin::parameterId (const std::string& name) const
{
    for (const auto& info : parameters())
        if (name == info.name)
            return info.id;

    throw std::runtime_error ("no parameter named " + name);
}

double LoadedClapPlugin::parameterValue (clap_id id) const
{
    // get_value must succeed; -1 only fills the variable until the plug-in writes the real value.
    double value = -1.0;
    if (!extension<clap_plugin_params> (CLAP_EXT_PARAMS)->get_value (instance, id, &value))
        throw std::runtime_error ("no value for parameter " + std::to_string (id));
    return value;
}

std::string LoadedClapPlugin::valueToText (clap_id id, double value) const
{
    // The buffer is zero-filled and one byte less than its size is offered, so the text stays
    // terminated even when the plug-in fills all the room it was given.
    char text[CLAP_NAME_SIZE]{};
    if (!extension<clap_plugin_params> (CLAP_EXT_PARAMS)->value_to_text (instance, id, value, text, sizeof (text) - 1))
        return "(refused)";
    return text;
}

bool LoadedClapPlugin::textToValue (clap_id id, const std::string& text, double& value) const
{
    return extension<clap_plugin_params> (CLAP_EXT_PARAMS)->text_to_value (instance, id, text.c_str(), &value);
}

// Delivers events outside processing. Anything the plug-in sends back goes to discardingOutput.
void LoadedClapPlugin::flush (const std::vector<ParameterEvent>& events)
{
    const EventList in (events);
    extension<clap_plugin_params> (CLAP_EXT_PARAMS)->flush (instance, &in.list, &discardingOutput);
}

void LoadedClapPlugin::activate (double sampleRate, uint32_t maxBlockSize)
{
    // Asks for between 1 and maxBlockSize frames per block. active is set before start_processing,
    // so if starting fails the destructor still deactivates.
    if (!instance->activate (instance, sampleRate, 1, maxBlockSize))
        throw std::runtime_error ("the plug-in refused to activate");
    active = true;

    if (!instance->start_processing (instance))
        throw std::runtime_error ("the plug-in refused to start processing");
    processing = true;
}

template <typename Sample>
void LoadedClapPlugin::process (std::vector<std::vector<Sample>>& signal, uint32_t blockSize,
                                const std::vector<std::vector<ParameterEvent>>& eventsPerBlock)
{
    // Each block is copied into separate input and output scratch buffers of blockSize samples, so
    // the plug-in never works in place here. Its output is then copied back over the caller's
    // signal.
    constexpr bool isDouble = std::is_same_v<Sample, double>;
    const auto channels = static_cast<uint32_t> (signal.size());
    const auto length = signal.front().size();

    std::vector<std::vector<Sample>> inputs (channels, std::vector<Sample> (blockSize));
    auto outputs = inputs;
    std::vector<Sample*> inputPointers, outputPointers;

    for (uint32_t c = 0; c < channels; ++c)
    {
        inputPointers.push_back (inputs[c].data());
        outputPointers.push_back (outputs[c].data());
    }

    clap_audio_buffer input{};
    clap_audio_buffer output{};
    input.channel_count = output.channel_count = channels;

    if constexpr (isDouble)
    {
        input.data64 = inputPointers.data();
        output.data64 = outputPointers.data();
    }
    else
    {
        input.data32 = inputPointers.data();
        output.data32 = outputPointers.data();
    }

    size_t block = 0;

    // With a block size of 512 and 2,697 samples there are six blocks, and the last one has 137
    // frames.
    for (size_t start = 0; start < length; start += blockSize, ++block)
    {
        const auto count = std::min (static_cast<size_t> (blockSize), length - start);

        for (uint32_t c = 0; c < channels; ++c)
            std::copy_n (signal[c].begin() + static_cast<std::ptrdiff_t> (start), count, inputs[c].begin());

        // Blocks beyond the end of eventsPerBlock get an empty event list.
        const EventList in (block < eventsPerBlock.size() ? eventsPerBlock[block] : std::vector<ParameterEvent>{});

        clap_process process{};
        // steady_time counts samples from the first block, so it advances by the frames of the
        // previous block.
        process.steady_time = static_cast<int64_t> (start);
        process.frames_count = static_cast<uint32_t> (count);
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        process.audio_inputs_count = 1;
        process.audio_outputs_count = 1;
        process.in_events = &in.list;
        process.out_events = &discardingOutput;

        // Only CLAP_PROCESS_ERROR throws; every other status is accepted.
        if (instance->process (instance, &process) == CLAP_PROCESS_ERROR)
            throw std::runtime_error ("processing failed");

        for (uint32_t c = 0; c < channels; ++c)
            std::copy_n (outputs[c].begin(), count, signal[c].begin() + static_cast<std::ptrdiff_t> (start));
    }
}

// The template body lives in this file, so the float and double versions the tests use are
// instantiated here.
template void LoadedClapPlugin::process (std::vector<std::vector<float>>&, uint32_t,
                                         const std::vector<std::vector<ParameterEvent>>&);
template void LoadedClapPlugin::process (std::vector<std::vector<double>>&, uint32_t,
                                         const std::vector<std::vector<ParameterEvent>>&);

// Throws if the plug-in reports a failed save. With a small chunkSize the plug-in has to finish
// the save through partial writes.
std::string LoadedClapPlugin::saveState (size_t chunkSize) const
{
    WriteStream out (chunkSize);
    if (!extension<clap_plugin_state> (CLAP_EXT_STATE)->save (instance, &out.stream))
        throw std::runtime_error ("the plug-in could not save its state");
    return out.bytes;
}

// Returns the plug-in's own verdict on the load. The stream reads straight from bytes, so bytes
// must stay alive for the call.
bool LoadedClapPlugin::loadState (const std::string& bytes, size_t chunkSize) const
{
    ReadStream in (bytes, chunkSize);
    return extension<clap_plugin_state> (CLAP_EXT_STATE)->load (instance, &in.stream);
}

// exchange clears the flag in the same step as reading it. A request made while on_main_thread is
// running is therefore kept for the next call rather than lost.
void LoadedClapPlugin::serviceCallbacks()
{
    if (callbackRequested.exchange (false))
        instance->on_main_thread (instance);
}
