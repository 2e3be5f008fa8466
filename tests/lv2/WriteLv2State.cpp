// write_lv2_state STATE_FILE PLUGIN_URI DIR: turns a saved state block (as tarnovell-render
// --save-state writes it) into an LV2 state directory for a host to load (jalv -l DIR): the block
// under the framework's state property, in the framework's own base-64 text, as the plug-in stores
// it when a host saves its session.

#include <juce_core/juce_core.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 4)
    {
        std::cerr << "usage: write_lv2_state STATE_FILE PLUGIN_URI DIR\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::MemoryBlock block;
    if (!cwd.getChildFile (argv[1]).loadFileAsData (block))
    {
        std::cerr << "write_lv2_state: cannot read " << argv[1] << "\n";
        return 1;
    }

    const juce::String uri (argv[2]);
    const auto folder = cwd.getChildFile (argv[3]);
    const juce::String prefixes = "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                                  "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                                  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                                  "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";

    const auto manifest =
        prefixes + "<state.ttl>\n\ta pset:Preset ;\n\tlv2:appliesTo <" + uri + "> ;\n\trdfs:seeAlso <state.ttl> .\n";
    const auto state = prefixes + "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <" + uri + "> ;\n\tstate:state [\n\t\t<" +
                       uri + ":StateString> \"" + block.toBase64Encoding() + "\"\n\t] .\n";

    if (!folder.createDirectory() || !folder.getChildFile ("manifest.ttl").replaceWithText (manifest) ||
        !folder.getChildFile ("state.ttl").replaceWithText (state))
    {
        std::cerr << "write_lv2_state: cannot write " << folder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
