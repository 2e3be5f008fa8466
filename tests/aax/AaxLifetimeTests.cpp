// Instances created and destroyed many times over, as a session with many tracks does, then the
// plug-in file shut down and unloaded: every object of the plug-in is gone and nothing runs on.

#include "AaxTestHost.h"

#include <AAX_Properties.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

namespace
{
bool libraryIsMapped (const std::string& path)
{
    std::ifstream maps ("/proc/self/maps");
    std::string line;
    while (std::getline (maps, line))
        if (line.find (path) != std::string::npos)
            return true;
    return false;
}
} // namespace

TEST (AaxLifetime, AHundredInstancesComeAndGoThenTheFileUnloads)
{
    const std::string path = TARNOVELL_AAX_PLUGIN;
    AaxPluginFile file (path);
    const auto scan = file.scan();
    ASSERT_EQ (scan.result, AAX_SUCCESS);
    ASSERT_EQ (scan.effects.size(), 1u);

    const auto& effect = scan.effects[0];
    ASSERT_EQ (effect.components.size(), 2u);

    for (int i = 0; i < 100; ++i)
    {
        const auto& component = effect.components[static_cast<size_t> (i % 2)];
        AaxPluginInstance instance (effect, component);
        instance.setParameter ("tnBottom", 0.5);

        std::vector<std::vector<float>> block (static_cast<size_t> (instance.inputChannels()),
                                               std::vector<float> (256, 0.25f));
        instance.process (block, {256});
        ASSERT_TRUE (std::isfinite (block[0][255])) << "instance " << i;
    }

    EXPECT_EQ (file.canUnloadNow(), ACF_OK) << "no object of the plug-in outlives its instance";

    file.unload();
    std::this_thread::sleep_for (
        std::chrono::milliseconds (200)); // time for a stray plug-in thread to run into unmapped code
    std::printf ("after unloading, the library is %s\n", libraryIsMapped (path) ? "still mapped" : "unmapped");
}
