/*
 * Wraps each picture compiled from the artwork header in a call to the image cache, passing the
 * array's address and byte count. The functions differ only in which pair they pass.
 */
#include "editor/EmbeddedImages.h"

#include "TarnovellArtwork.h"

namespace EmbeddedImages
{
juce::Image backgroundImage()
{
    // The pointer and size must name the same picture, as each pair here does, or the decoder is
    // handed the wrong length of data.
    return juce::ImageCache::getFromMemory (TarnovellArtwork::backgroundImage_png,
                                            TarnovellArtwork::backgroundImage_pngSize);
}

juce::Image bottomSwitchOnImage()
{
    return juce::ImageCache::getFromMemory (TarnovellArtwork::bottomSwitchOnImage_png,
                                            TarnovellArtwork::bottomSwitchOnImage_pngSize);
}

juce::Image bottomSwitchOffImage()
{
    return juce::ImageCache::getFromMemory (TarnovellArtwork::bottomSwitchOffImage_png,
                                            TarnovellArtwork::bottomSwitchOffImage_pngSize);
}

juce::Image warmSwitchOnImage()
{
    return juce::ImageCache::getFromMemory (TarnovellArtwork::warmSwitchOnImage_png,
                                            TarnovellArtwork::warmSwitchOnImage_pngSize);
}

juce::Image warmSwitchOffImage()
{
    return juce::ImageCache::getFromMemory (TarnovellArtwork::warmSwitchOffImage_png,
                                            TarnovellArtwork::warmSwitchOffImage_pngSize);
}

juce::Image bottomCapImage()
{
    return juce::ImageCache::getFromMemory (TarnovellArtwork::bottomCapImage_png,
                                            TarnovellArtwork::bottomCapImage_pngSize);
}

juce::Image warmCapImage()
{
    return juce::ImageCache::getFromMemory (TarnovellArtwork::warmCapImage_png, TarnovellArtwork::warmCapImage_pngSize);
}
} // namespace EmbeddedImages
