/*
 * Decides whether the settings file may be read. If it may not, the file is renamed beside itself
 * under a time-stamped name, and the result is reported as a SettingsFileCheck. The stat test runs
 * before any read, so a pipe, a directory or an oversized file is refused without being opened.
 */
#include "SettingsFileCheck.h"

#include "processor/SettingsFileScreen.h"

#include <sys/stat.h>

#include <cstdio>

namespace
{
bool isUsable (const juce::File& file)
{
    struct stat status
    {
    };
    // stat follows a symbolic link, so a link to nothing fails here and counts as unusable.
    if (stat (file.getFullPathName().toRawUTF8(), &status) != 0 || !S_ISREG (status.st_mode) ||
        static_cast<std::size_t> (status.st_size) > maxSettingsFileBytes)
        return false;

    juce::MemoryBlock contents;
    return file.loadFileAsData (contents) &&
           isUsableSettingsText (static_cast<const char*> (contents.getData()), contents.getSize());
}

juce::File placeAside (const juce::File& file)
{
    const auto base = file.getFileName() + ".unreadable-" + juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
    auto aside = file.getSiblingFile (base);

    // Example: if the time-stamped name is taken, "-2", then "-3" and so on are tried; a symbolic
    // link at a candidate name counts as taken too.
    for (int n = 2; aside.exists() || aside.isSymbolicLink(); ++n)
        aside = file.getSiblingFile (base + "-" + juce::String (n));

    return aside;
}
} // namespace

SettingsFileCheck checkSettingsFile (const juce::File& file)
{
    // A link with nothing behind it still counts as present, so it is set aside as well.
    if (!file.exists() && !file.isSymbolicLink())
        return {};

    if (isUsable (file))
        return {};

    const auto aside = placeAside (file);
    if (std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0)
        return {true, "Unreadable settings were set aside; started with defaults.\nKept as " + aside.getFileName()};

    return {false, "Unreadable settings could not be set aside; started with defaults.\nNothing is saved this time: " +
                       file.getFileName()};
}
