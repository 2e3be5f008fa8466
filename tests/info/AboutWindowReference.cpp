// Draws, without the plug-in's code, the alert window the about window must look like: the
// framework's alert window with the given title, message and one button, its default typeface set
// to the given face. The real-window test compares the screenshot of the plug-in's window with it.
// Whether the button has the keyboard focus (it is then drawn a shade brighter) depends on the
// moment the X server hands the window the focus, so both looks are written.
//   about_window_reference OUT.png OUT-FOCUSED.png TITLE MESSAGE BUTTON [TYPEFACE]
//   (TITLE, MESSAGE and BUTTON in UTF-8; MESSAGE may hold line feeds)

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
bool writePicture (juce::Component& window, const juce::File& file)
{
    const auto picture =
        window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::RGB);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (out.failedToOpen() || !png.writeImageToStream (picture, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 6 && argc != 7)
    {
        std::cerr << "usage: about_window_reference OUT.png OUT-FOCUSED.png TITLE MESSAGE BUTTON [TYPEFACE]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;

    if (argc == 7)
        juce::Desktop::getInstance().getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (
            juce::String::fromUTF8 (argv[6]));

    juce::AlertWindow window (juce::String::fromUTF8 (argv[3]), juce::String::fromUTF8 (argv[4]),
                              juce::MessageBoxIconType::NoIcon, nullptr);
    window.addButton (juce::String::fromUTF8 (argv[5]), 1);
    auto& button = *window.getChildComponent (window.getNumChildComponents() - 1);

    for (auto [path, focused] : {std::pair{argv[1], false}, std::pair{argv[2], true}})
    {
        button.setWantsKeyboardFocus (focused);
        window.setVisible (true);

        if (focused)
            button.grabKeyboardFocus();

        if (!writePicture (window, juce::File::getCurrentWorkingDirectory().getChildFile (path)))
            return 1;
    }

    return 0;
}
