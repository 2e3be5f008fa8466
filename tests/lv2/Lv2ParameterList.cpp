// lv2_parameter_list PLUGIN_URI: the parameters a host finds in an LV2 plug-in's description, read
// with lilv (the LV2 hosts' own library) from the bundles on LV2_PATH. One line per parameter the
// host may set (patch:writable): label, minimum, maximum, default, value type (rdfs:range, its name
// after the '#'); then one line per preset: "preset", a space and its label. Exit 1 when the plug-in
// is absent.

#include <lilv/lilv.h>

#include <iostream>
#include <string>

namespace
{
std::string text (const LilvNode* node)
{
    if (node == nullptr)
        return "(none)";
    if (lilv_node_is_float (node) || lilv_node_is_int (node))
    {
        auto number = std::to_string (lilv_node_as_float (node));
        number.erase (number.find_last_not_of ('0') + 1);
        if (number.back() == '.')
            number.pop_back();
        return number;
    }
    const std::string uri = lilv_node_as_string (node);
    return uri.substr (uri.find ('#') + 1);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: lv2_parameter_list PLUGIN_URI\n";
        return 2;
    }

    auto* world = lilv_world_new();
    lilv_world_load_all (world);

    auto* uri = lilv_new_uri (world, argv[1]);
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    if (plugin == nullptr)
    {
        std::cerr << "lv2_parameter_list: no plug-in " << argv[1] << " on LV2_PATH\n";
        return 1;
    }

    // The parameters live in the plug-in's data files, which lilv reads on demand.
    lilv_world_load_resource (world, uri);

    auto* writable = lilv_new_uri (world, "http://lv2plug.in/ns/ext/patch#writable");
    auto* label = lilv_new_uri (world, "http://www.w3.org/2000/01/rdf-schema#label");
    auto* minimum = lilv_new_uri (world, "http://lv2plug.in/ns/lv2core#minimum");
    auto* maximum = lilv_new_uri (world, "http://lv2plug.in/ns/lv2core#maximum");
    auto* defaultValue = lilv_new_uri (world, "http://lv2plug.in/ns/lv2core#default");
    auto* range = lilv_new_uri (world, "http://www.w3.org/2000/01/rdf-schema#range");
    auto* presetClass = lilv_new_uri (world, "http://lv2plug.in/ns/ext/presets#Preset");

    auto* parameters = lilv_world_find_nodes (world, lilv_plugin_get_uri (plugin), writable, nullptr);
    LILV_FOREACH (nodes, i, parameters)
    {
        const auto* parameter = lilv_nodes_get (parameters, i);
        for (auto* property : {label, minimum, maximum, defaultValue, range})
        {
            auto* value = lilv_world_get (world, parameter, property, nullptr);
            std::cout << (property == label ? "" : " ") << text (value);
            lilv_node_free (value);
        }
        std::cout << "\n";
    }

    lilv_nodes_free (parameters);

    auto* presets = lilv_plugin_get_related (plugin, presetClass);
    LILV_FOREACH (nodes, i, presets)
    {
        const auto* preset = lilv_nodes_get (presets, i);
        lilv_world_load_resource (world, preset);
        auto* presetLabel = lilv_world_get (world, preset, label, nullptr);
        std::cout << "preset " << (presetLabel == nullptr ? "" : lilv_node_as_string (presetLabel)) << "\n";
        lilv_node_free (presetLabel);
    }
    lilv_nodes_free (presets);

    for (auto* node : {writable, label, minimum, maximum, defaultValue, range, presetClass, uri})
        lilv_node_free (node);
    lilv_world_free (world);
    return 0;
}
