#pragma once

#include <clap/clap.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

// A minimal host of our own for CLAP modules, on the format's plain C headers only: it loads a
// module, creates one plug-in from its factory and offers what the tests need (parameters, audio
// with parameter events, state streams, timers for the editor's message loop).

// The module: dlopen, clap_entry and its init. Kept loaded for the life of the process, as hosts
// commonly keep a module, so that no thread the plug-in started outlives its code.
class ClapModule
{
public:
    explicit ClapModule (const std::string& path);

    const clap_plugin_entry& entry() const { return *pluginEntry; }
    const clap_plugin_factory& factory() const { return *pluginFactory; }

private:
    const clap_plugin_entry* pluginEntry = nullptr;
    const clap_plugin_factory* pluginFactory = nullptr;
};

// A parameter change at a sample offset within the next block.
struct ParameterEvent
{
    uint32_t time;
    clap_id id;
    double value;
};

// One plug-in instance with the host it sees. Created and initialised on construction, deactivated
// and destroyed on destruction.
class LoadedClapPlugin
{
public:
    LoadedClapPlugin (const ClapModule& module, const std::string& pluginId);
    ~LoadedClapPlugin();

    LoadedClapPlugin (const LoadedClapPlugin&) = delete;
    LoadedClapPlugin& operator= (const LoadedClapPlugin&) = delete;

    const clap_plugin& plugin() const { return *instance; }

    // The plug-in's extension, or null when it has none.
    template <typename Extension> const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (instance->get_extension (instance, id));
    }

    std::vector<clap_param_info> parameters() const;
    clap_id parameterId (const std::string& name) const;
    double parameterValue (clap_id id) const;
    std::string valueToText (clap_id id, double value) const;
    bool textToValue (clap_id id, const std::string& text, double& value) const;
    // Applies changes outside processing, through the parameters' flush.
    void flush (const std::vector<ParameterEvent>& events);

    void activate (double sampleRate, uint32_t maxBlockSize);

    // Processes channel-major samples in blocks of blockSize with separate input and output
    // buffers, as hosts give them; eventsPerBlock[b] go with block b.
    template <typename Sample>
    void process (std::vector<std::vector<Sample>>& signal, uint32_t blockSize,
                  const std::vector<std::vector<ParameterEvent>>& eventsPerBlock = {});

    // The bytes the plug-in writes when saving, handed over in pieces of at most chunkSize.
    std::string saveState (size_t chunkSize = 1 << 20) const;
    // Lets the plug-in read the bytes, in pieces of at most chunkSize; returns what load returned.
    bool loadState (const std::string& bytes, size_t chunkSize = 1 << 20) const;

    // Timers the plug-in registered, by id, with their periods in milliseconds.
    const std::map<clap_id, uint32_t>& timers() const { return registeredTimers; }
    // Runs on_main_thread when the plug-in asked for it (from any thread) since the last call.
    void serviceCallbacks();

private:
    friend struct HostCallbacks;

    clap_host host{};
    const clap_plugin* instance = nullptr;
    bool active = false;
    bool processing = false;
    std::atomic<bool> callbackRequested{false};
    std::map<clap_id, uint32_t> registeredTimers;
};
