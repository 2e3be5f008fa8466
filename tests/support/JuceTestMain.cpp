#include <gtest/gtest.h>

#include "info/ProductInfoEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Every editor asks the update service when it opens; in tests that do not set up a server of
// their own, the request fails at once without leaving the machine.
struct OfflineEnvironment : public ProductInfoEnvironment
{
    juce::URL updateEndpoint() const override { return {}; }
};
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI framework;
    const OfflineEnvironment offline;
    const ScopedProductInfoEnvironment useOffline (offline);
    return RUN_ALL_TESTS();
}
