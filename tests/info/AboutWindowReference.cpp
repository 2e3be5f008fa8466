// Draws, without the plug-in's code, the alert window the about window must look like: the
// framework's alert window with the given title, message and one button, its default typeface set
// to the given face. The real-window test compares the screenshot of the plug-in's window with it.
//   about_window_reference OUT.png TITLE MESSAGE BUTTON [TYPEFACE]
//   (TITLE, MESSAGE and BUTTON in UTF-8; MESSAGE may hold line feeds)

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::cerr << "usage: about_window_reference OUT.png TITLE MESSAGE BUTTON [TYPEFACE]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;

    if (argc == 6)
        juce::Desktop::getInstance().getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (
            juce::String::fromUTF8 (argv[5]));

    juce::AlertWindow window (juce::String::fromUTF8 (argv[2]), juce::String::fromUTF8 (argv[3]),
                              juce::MessageBoxIconType::NoIcon, nullptr);
    window.addButton (juce::String::fromUTF8 (argv[4]), 1);

    const auto picture =
        window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::RGB);
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (out.failedToOpen() || !png.writeImageToStream (picture, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
