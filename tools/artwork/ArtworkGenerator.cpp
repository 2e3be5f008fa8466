// Draws the seven pictures of the front panel and the Standalone's desktop icon, and writes them as
// PNG files into the folder given on the command line (normally resources/). The drawing is
// deterministic: running it again gives the same files.

#include "BackgroundArtwork.h"
#include "CapArtwork.h"
#include "IconArtwork.h"
#include "SwitchArtwork.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// The switch artwork and the icon use the brighter violet and orange, and the caps use a darker
// shade of each. The icon is drawn from all four colours, so it matches the panel's switches and
// caps.
const juce::Colour bottomViolet{0xFF8C5CF0};
const juce::Colour warmOrange{0xFFFF8A2E};
const juce::Colour bottomCapViolet{0xFF7446CC};
const juce::Colour warmCapOrange{0xFFE87420};

// Any old file is deleted first, because FileOutputStream appends to an existing file instead of
// truncating it. Returns false when the file cannot be opened or the PNG encoder reports a
// failure.
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (out.failedToOpen())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarnovell-artwork OUTPUT_FOLDER\n";
        return 2;
    }

    // Sets up JUCE's GUI side, which the image, font and drawing calls below rely on. It lives
    // until main returns.
    const juce::ScopedJuceInitialiser_GUI framework;
    // A relative argument is resolved against the working directory; an absolute one is used as it
    // stands.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // Also succeeds when the folder already exists, so a second run overwrites the files in place.
    if (!folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Every picture is painted before any is written. A failed write therefore stops the loop,
    // leaving the earlier files written and the later ones untouched.
    const std::pair<const char*, juce::Image> pictures[]{
        {"backgroundImage.png", paintBackgroundArtwork()},
        {"bottomSwitchOnImage.png", paintSwitchArtwork (true, bottomViolet)},
        {"bottomSwitchOffImage.png", paintSwitchArtwork (false, bottomViolet)},
        {"warmSwitchOnImage.png", paintSwitchArtwork (true, warmOrange)},
        {"warmSwitchOffImage.png", paintSwitchArtwork (false, warmOrange)},
        {"bottomCapImage.png", paintCapArtwork (bottomCapViolet)},
        {"warmCapImage.png", paintCapArtwork (warmCapOrange)},
        {"tarnovellIcon.png", paintIconArtwork (bottomViolet, bottomCapViolet, warmOrange, warmCapOrange)},
    };

    for (const auto& [name, image] : pictures)
    {
        const auto file = folder.getChildFile (name);

        if (!writePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        // Prints each written path on stdout, one per line.
        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
