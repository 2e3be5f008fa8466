// Prints where a picture appears, pixel for pixel, on a screenshot:
//   editor_find_picture SCREENSHOT.png PICTURE.png   ->   "X Y", or exit status 1 when absent.
// Only the picture's top-left corner patch is searched; the real-window test then compares the
// whole area with ImageMagick.

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr int patchSize = 48;

bool patchMatchesAt (const juce::Image::BitmapData& screen, const juce::Image::BitmapData& picture, int left, int top)
{
    for (int y = 0; y < patchSize; ++y)
        for (int x = 0; x < patchSize; ++x)
            if (screen.getPixelColour (left + x, top + y).getARGB() != picture.getPixelColour (x, y).getARGB())
                return false;

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: editor_find_picture SCREENSHOT.png PICTURE.png\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto screenImage =
        juce::ImageFileFormat::loadFrom (cwd.getChildFile (argv[1])).convertedToFormat (juce::Image::RGB);
    const auto pictureImage =
        juce::ImageFileFormat::loadFrom (cwd.getChildFile (argv[2])).convertedToFormat (juce::Image::RGB);

    if (!screenImage.isValid() || !pictureImage.isValid())
    {
        std::cerr << "cannot read both pictures\n";
        return 2;
    }

    const juce::Image::BitmapData screen (screenImage, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData picture (pictureImage, juce::Image::BitmapData::readOnly);

    for (int top = 0; top + pictureImage.getHeight() <= screenImage.getHeight(); ++top)
    {
        for (int left = 0; left + pictureImage.getWidth() <= screenImage.getWidth(); ++left)
        {
            if (patchMatchesAt (screen, picture, left, top))
            {
                std::cout << left << " " << top << "\n";
                return 0;
            }
        }
    }

    return 1;
}
