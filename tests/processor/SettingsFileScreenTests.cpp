#include <gtest/gtest.h>

#include "processor/SettingsFileScreen.h"
#include "processor/TarnovellAudioProcessor.h"

#include <string>

namespace
{
bool usable (const std::string& text) { return isUsableSettingsText (text.data(), text.size()); }

std::string settingsFile (const std::string& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

std::string savedState (const std::string& value)
{
    return settingsFile ("  <VALUE name=\"filterState\" val=\"" + value + "\"/>\n");
}

// A file of exactly this many bytes and this many "<", of values the framework would write.
std::string settingsFileOf (std::size_t bytes, int markupCount)
{
    std::string values;
    for (int i = 2; i < markupCount; ++i)
        values += "<VALUE name=\"v\" val=\"1\"/>";

    auto file = settingsFile (values);
    file.insert (file.size() - 1, bytes - file.size(), ' ');
    return file;
}
} // namespace

// The file as the framework's properties file writes it, with every value the Standalone keeps.
TEST (SettingsFileScreen, AcceptsTheFileTheStandaloneWrites)
{
    juce::TemporaryFile temporary (".settings");
    juce::PropertiesFile::Options options;
    {
        juce::PropertiesFile settings (temporary.getFile(), options);
        TarnovellAudioProcessor processor;
        processor.bottomParam->setValueNotifyingHost (0.25f);
        juce::MemoryBlock state;
        processor.getStateInformation (state);

        const auto audioSetup =
            juce::parseXML (R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="Speakers &amp; Co"
            audioInputDeviceName="" audioDeviceRate="48000.0" audioDeviceBufferSize="512"><MIDIINPUT name="Keys"/></DEVICESETUP>)");
        settings.setValue ("audioSetup", audioSetup.get());
        settings.setValue ("shouldMuteInput", true);
        settings.setValue ("filterState", state.toBase64Encoding());
        settings.setValue ("lastStateFile", "/home/me/bass & drums <old>.state");
        ASSERT_TRUE (settings.save());
    }

    juce::MemoryBlock written;
    ASSERT_TRUE (temporary.getFile().loadFileAsData (written));
    EXPECT_TRUE (isUsableSettingsText (static_cast<const char*> (written.getData()), written.getSize()))
        << written.toString();
}

// The last accepted and the first refused file of each bound and form, side by side.
TEST (SettingsFileScreen, Bounds)
{
    const std::pair<const char*, std::string> accepted[] = {
        {"no values", settingsFile ("")},
        {"an empty saved state", savedState ("")},
        {"a saved state of no bytes", savedState ("0.")},
        {"three bytes in four digits", savedState ("3.ABC+")},
        {"the largest file", settingsFileOf (maxSettingsFileBytes, 10)},
        {"the most markup", settingsFileOf (16384, maxSettingsMarkupCount)},
    };
    for (const auto& [what, text] : accepted)
        EXPECT_TRUE (usable (text)) << what;

    const std::pair<const char*, std::string> refused[] = {
        {"three bytes in three digits", savedState ("3.ABC")},
        {"three bytes in five digits", savedState ("3.ABC+D")},
        {"a file one byte too long", settingsFileOf (maxSettingsFileBytes + 1, 10)},
        {"one markup too many", settingsFileOf (16384, maxSettingsMarkupCount + 1)},
    };
    for (const auto& [what, text] : refused)
        EXPECT_FALSE (usable (text)) << what;
}

// Files a crash, a disk error or a hand edit can leave, each of which would hang or crash the start,
// or which the framework would read in another form than the one the Standalone writes.
TEST (SettingsFileScreen, RefusesWhatTheFrameworkCannotReadSafely)
{
    const std::pair<const char*, std::string> cases[] = {
        {"a processing instruction inside an element",
         settingsFile ("  <VALUE name=\"audioSetup\"><DEVICESETUP><?x?>y</DEVICESETUP></VALUE>\n")},
        // Decoded, the value is markup the framework parses again when it opens the devices.
        {"a processing instruction in an escaped value",
         settingsFile ("  <VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP&gt;&lt;?x?&gt;y&lt;/DEVICESETUP&gt;\"/>\n")},
        // The framework's reader writes the element out again and hands strlen a null pointer.
        {"text, then an element with an element inside",
         settingsFile ("  <VALUE name=\"audioSetup\"><DEVICESETUP>text<MIDIINPUT><a/></MIDIINPUT></DEVICESETUP>"
                       "</VALUE>\n")},
        {"an entity that refers to itself",
         "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [<!ENTITY x \"&x;\">]><PROPERTIES><VALUE name=\"a\" "
         "val=\"&x;\"/></PROPERTIES>"},
        {"a saved state of a negative size", savedState ("-1.AAAA")},
        {"a saved state of two thousand million bytes", savedState ("2000000000.")},
        {"a saved state with a digit outside the alphabet", savedState ("3.AB=+")},
        {"a zero byte", settingsFile (std::string ("  <VALUE name=\"a\" val=\"1\"/>\0\n", 30))},
        {"a lead byte without its continuation", settingsFile ("  <VALUE name=\"a\" val=\"\xE5\"/>\n")},
        {"text in UTF-16", std::string ("\xFF\xFE<\0P\0", 6)},
        {"the framework's binary form", std::string ("PROP\x01\0\0\0key\0value\0", 18)},
        {"another document", "<SETTINGS><VALUE name=\"filterState\" val=\"0.\"/></SETTINGS>"},
        {"no document", ""},
    };

    for (const auto& [what, text] : cases)
        EXPECT_FALSE (usable (text)) << what;
}
