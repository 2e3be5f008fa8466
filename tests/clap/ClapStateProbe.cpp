// Hands a CLAP plug-in one saved state from a file, in a process of its own, so that a test can
// put a time limit on it and survive a crash:
//   clap_state_probe PLUGIN.clap PLUGIN_ID STATE_FILE
// Prints "applied" when the plug-in's saved state differs afterwards, else "unchanged".

#include "LoadedClapPlugin.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: clap_state_probe PLUGIN.clap PLUGIN_ID STATE_FILE\n";
        return 2;
    }

    try
    {
        std::ifstream file (argv[3], std::ios::binary);
        if (!file)
            throw std::runtime_error (std::string ("cannot read ") + argv[3]);
        std::ostringstream contents;
        contents << file.rdbuf();
        const auto block = contents.str();

        const ClapModule module (argv[1]);
        LoadedClapPlugin plugin (module, argv[2]);

        const auto before = plugin.saveState();
        plugin.loadState (block, 4096);
        std::cout << (plugin.saveState() == before ? "unchanged" : "applied") << std::endl;
        return 0;
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
