// Arbitrary bytes as the Standalone's settings file, screened as the Standalone screens it at start.
//
// A file the screen accepts then goes the whole way the Standalone takes it, through the framework's
// own code: its properties file reads it, the audio set-up is parsed again, the saved state is
// decoded and restored into the processor, and the file is written back (which parses every value
// once more). Beyond the sanitizers' checks and libFuzzer's -timeout: the framework reads every
// accepted file, and the file it writes back is accepted in turn unless escaping or values written
// as elements took it past the bounds.

#include "processor/SettingsFileScreen.h"
#include "processor/TarnovellAudioProcessor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void fail (const char* what)
{
    std::fprintf (stderr, "settings file fuzzer: %s\n", what);
    std::abort();
}

const juce::File& folder()
{
    static const auto made = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tarnovell-settings-fuzzer-" + juce::String (juce::Time::currentTimeMillis()));
        f.createDirectory();
        return f;
    }();
    return made;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    if (!isUsableSettingsText (bytes, size))
        return 0;

    static TarnovellAudioProcessor processor;
    const auto file = folder().getChildFile ("Tarnovell.settings");
    const auto written = folder().getChildFile ("written.settings");
    if (!file.replaceWithData (bytes, size))
        fail ("cannot write the input file");

    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    juce::PropertiesFile settings (file, options);
    if (!settings.isValidFile())
        fail ("the framework could not read an accepted file");

    const auto audioSetup = settings.getXmlValue ("audioSetup");
    juce::MemoryBlock state;
    if (state.fromBase64Encoding (settings.getValue ("filterState")) && state.getSize() > 0)
        processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    juce::PropertiesFile copy (written, options);
    copy.addAllPropertiesFrom (settings);
    if (!copy.save())
        fail ("cannot write the file back");

    juce::MemoryBlock writtenBytes;
    if (!written.loadFileAsData (writtenBytes))
        fail ("cannot read the file written back");

    const auto* writtenText = static_cast<const char*> (writtenBytes.getData());
    const auto writtenEnd = writtenText + writtenBytes.getSize();
    const auto withinBounds = writtenBytes.getSize() <= maxSettingsFileBytes &&
                              std::count (writtenText, writtenEnd, '<') <= maxSettingsMarkupCount;
    if (withinBounds && !isUsableSettingsText (writtenText, writtenBytes.getSize()))
        fail ("the file the framework writes back is refused");

    return 0;
}
