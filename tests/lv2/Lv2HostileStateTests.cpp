// Hostile values of the state property the framework's LV2 wrapper stores (its base-64 text of the
// state block), each restored by a fresh instance in a forked child with a time limit, the value's
// bytes ending right before an unreadable page. The instance comes from lilv, the LV2 hosts' own
// library. Nothing of a hostile value is applied, and the plug-in carries on: it saves a valid
// state, processes a block with finite output, and its own state restores to itself.
//
// Before the wrapper's patch (patches/juce_LV2_Client.cpp.patch), a byte count below zero or past
// what an int holds made the wrapper ask for a block of 2^64 - 1 bytes, and the host was aborted.

#include "support/GuardedBytes.h"
#include "support/IsolatedRun.h"
#include "support/ProcessorStateBlock.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <map>
#include <memory>

namespace
{
constexpr uint32_t blockSize = 512;

class UridMap
{
public:
    LV2_URID map (const std::string& uri)
    {
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        return ids[uri] = static_cast<LV2_URID> (ids.size() + 1);
    }

    LV2_URID_Map feature{this, [] (LV2_URID_Map_Handle self, const char* uri)
                         { return static_cast<UridMap*> (self)->map (uri); }};

private:
    std::map<std::string, LV2_URID> ids;
};

// One instance of the built plug-in, with every port connected to buffers of its own.
class HostedLv2Plugin
{
public:
    HostedLv2Plugin()
    {
        auto* bundle = lilv_new_file_uri (world, nullptr, TARNOVELL_LV2_BUNDLE "/");
        lilv_world_load_bundle (world, bundle);
        lilv_node_free (bundle);
        auto* uri = lilv_new_uri (world, TARNOVELL_LV2_URI);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
        lilv_node_free (uri);
        if (plugin == nullptr)
            throw std::runtime_error ("no plug-in " TARNOVELL_LV2_URI " in " TARNOVELL_LV2_BUNDLE);

        options[0] = {LV2_OPTIONS_INSTANCE,      0,        urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                      urids.map (LV2_ATOM__Int), &maxBlock};
        instance = lilv_plugin_instantiate (plugin, 48000.0, features);
        if (instance == nullptr)
            throw std::runtime_error ("the plug-in could not be instantiated");
        connectPorts();
        state =
            static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
        lilv_instance_activate (instance);
    }

    ~HostedLv2Plugin()
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
        lilv_world_free (world);
    }

    UridMap urids;

    // The value under the wrapper's state key, as the host hands it over.
    LV2_State_Status restore (const void* value, size_t size, LV2_URID type)
    {
        Value given{value, size, type, urids.map (TARNOVELL_LV2_URI ":StateString")};
        return state->restore (lilv_instance_get_handle (instance), retrieve, &given, 0, features);
    }

    LV2_State_Status restoreText (const std::string& text)
    {
        return restore (text.c_str(), text.size() + 1, urids.map (LV2_ATOM__String));
    }

    // The stored text, or empty when the plug-in stored nothing or something else.
    std::string store()
    {
        Stored stored{urids.map (LV2_ATOM__String), {}};
        state->save (lilv_instance_get_handle (instance), storeValue, &stored, 0, features);
        return stored.text;
    }

    bool processesFiniteBlock()
    {
        for (size_t i = 0; i < blockSize; ++i)
            for (auto& input : audioInputs)
                (*input)[i] = 0.5f * std::sin (0.05f * static_cast<float> (i));
        outputSequence->atom = {static_cast<uint32_t> (sequenceBytes - sizeof (LV2_Atom)), urids.map (LV2_ATOM__Chunk)};
        lilv_instance_run (instance, blockSize);
        for (auto& output : audioOutputs)
            for (const auto sample : *output)
                if (!std::isfinite (sample))
                    return false;
        return true;
    }

private:
    struct Value
    {
        const void* data;
        size_t size;
        LV2_URID type;
        LV2_URID key;
    };

    struct Stored
    {
        LV2_URID stringType;
        std::string text;
    };

    static const void* retrieve (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        const auto& given = *static_cast<const Value*> (handle);
        if (key != given.key)
            return nullptr;
        *size = given.size;
        *type = given.type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return given.data;
    }

    static LV2_State_Status storeValue (LV2_State_Handle handle, uint32_t, const void* value, size_t size,
                                        uint32_t type, uint32_t)
    {
        auto& stored = *static_cast<Stored*> (handle);
        if (type == stored.stringType && size > 0)
            stored.text.assign (static_cast<const char*> (value), size - 1);
        return LV2_STATE_SUCCESS;
    }

    void connectPorts()
    {
        auto* audio = lilv_new_uri (world, LILV_URI_AUDIO_PORT);
        auto* atom = lilv_new_uri (world, LV2_ATOM__AtomPort);
        auto* input = lilv_new_uri (world, LILV_URI_INPUT_PORT);

        for (uint32_t index = 0; index < lilv_plugin_get_num_ports (plugin); ++index)
        {
            const auto* port = lilv_plugin_get_port_by_index (plugin, index);
            const auto isInput = lilv_port_is_a (plugin, port, input);
            void* buffer = nullptr;
            if (lilv_port_is_a (plugin, port, audio))
            {
                auto& channels = isInput ? audioInputs : audioOutputs;
                channels.push_back (std::make_unique<std::vector<float>> (blockSize));
                buffer = channels.back()->data();
            }
            else if (lilv_port_is_a (plugin, port, atom))
            {
                sequences.push_back (std::make_unique<std::vector<uint64_t>> (sequenceBytes / sizeof (uint64_t)));
                auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (sequences.back()->data());
                if (isInput)
                    sequence->atom = {sizeof (LV2_Atom_Sequence_Body), urids.map (LV2_ATOM__Sequence)};
                else
                    outputSequence = sequence;
                buffer = sequence;
            }
            else
            {
                controls.push_back (std::make_unique<float> (0.0f));
                buffer = controls.back().get();
            }
            lilv_instance_connect_port (instance, index, buffer);
        }

        for (auto* node : {audio, atom, input})
            lilv_node_free (node);
    }

    static constexpr size_t sequenceBytes = 8192;

    LilvWorld* world = lilv_world_new();
    const LilvPlugin* plugin = nullptr;
    int32_t maxBlock = blockSize;
    LV2_Options_Option options[2]{};
    LV2_Feature mapFeature{LV2_URID__map, &urids.feature};
    LV2_Feature boundedFeature{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
    const LV2_Feature* features[4]{&mapFeature, &boundedFeature, &optionsFeature, nullptr};
    LilvInstance* instance = nullptr;
    const LV2_State_Interface* state = nullptr;
    std::vector<std::unique_ptr<std::vector<float>>> audioInputs, audioOutputs;
    std::vector<std::unique_ptr<std::vector<uint64_t>>> sequences;
    std::vector<std::unique_ptr<float>> controls;
    LV2_Atom_Sequence* outputSequence = nullptr;
};

std::string base64Of (const std::string& block)
{
    return juce::MemoryBlock (block.data(), block.size()).toBase64Encoding().toStdString();
}

struct HostileValue
{
    const char* what;
    std::string bytes; // as handed over, the size being theirs
    bool isString;
};

std::string restoreHostile (const HostileValue& value)
{
    HostedLv2Plugin plugin;
    if (plugin.restoreText (base64Of (ownStateBlock())) != LV2_STATE_SUCCESS)
        return "the plug-in refused its own state";
    const auto own = plugin.store();

    const GuardedBytes guarded (value.bytes);
    try
    {
        plugin.restore (guarded.data(), guarded.length(),
                        plugin.urids.map (value.isString ? LV2_ATOM__String : LV2_ATOM__Int));
    }
    catch (const std::exception& e)
    {
        // A C host has no handler for it: the exception would end the host.
        return std::string ("the restore threw ") + e.what();
    }

    const auto saved = plugin.store();
    if (saved != own)
        return "the saved state changed: " + saved;
    if (!plugin.processesFiniteBlock())
        return "a block came out with a sample that is not finite";
    if (plugin.restoreText (saved) != LV2_STATE_SUCCESS || plugin.store() != saved)
        return "its own state did not restore to itself";
    return {};
}
} // namespace

TEST (Lv2HostileState, NothingIsAppliedAndThePluginCarriesOn)
{
    const auto valid = base64Of (otherStateBlock());

    const HostileValue cases[] = {
        {"a negative byte count", std::string ("-1.AAAA", 8), true},
        {"a byte count past what an int holds", std::string ("3000000000.AAAA", 16), true},
        // Already refused before the patch, kept as the edges of the value itself.
        {"a text cut four digits short, without its terminating zero", valid.substr (0, valid.size() - 4), true},
        {"a valid text stored as another type", valid + '\0', false},
    };

    for (const auto& value : cases)
        EXPECT_EQ (runIsolated ([&] { return restoreHostile (value); }, 20000), "") << value.what;
}
