// Editors come and go many times during one processor's life; the pictures are shared.

#include "EditorTestSupport.h"

#include "TarnovellArtwork.h"
#include "info/VersionCheckWorkers.h"

#include <gtest/gtest.h>

#include <malloc.h>

// Under a sanitizer the heap is the sanitizer's own, which glibc's statistics do not see; its own
// count of bytes in use is exact.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#define TARNOVELL_SANITIZER_HEAP 1
#endif
#endif

using namespace EditorTestSupport;

namespace
{
// Bytes the program holds on the heap. glibc's per-thread cache keeps freed blocks counted as in
// use, so ctest runs this binary with that cache switched off (see CMakeLists.txt).
size_t heapBytesInUse()
{
    // Every editor starts a version check; a check still running holds its request's memory, and a
    // finished one is joined on the message thread.
    pumpMessagesUntil ([] { return VersionCheckWorkers::running() == 0; }, 10000);
    juce::ImageCache::releaseUnusedImages();
    pumpMessagesFor (20);
#if TARNOVELL_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

bool heapCountIsExact()
{
#if TARNOVELL_SANITIZER_HEAP
    return true;
#else
    return juce::SystemStats::getEnvironmentVariable ("GLIBC_TUNABLES", {}).contains ("glibc.malloc.tcache_count=0");
#endif
}

// Open, live for a tick, paint, close: what a host does with a window.
void openAndCloseOneEditor (TarnovellAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    dynamic_cast<juce::Timer&> (*editor).timerCallback();
    render (*editor);
}

TEST (EditorLifetime, HundredEditorsOnOneProcessorLeakNothing)
{
    if (!heapCountIsExact())
        GTEST_SKIP() << "needs GLIBC_TUNABLES=glibc.malloc.tcache_count=0, which ctest sets";

    TarnovellAudioProcessor processor;

    // First use of fonts, pictures and the framework's singletons stays for the process's life, and
    // so do the C library's caches for as many version-check threads as run at once: a first round
    // of editors settles them.
    for (int i = 0; i < 100; ++i)
        openAndCloseOneEditor (processor);

    const auto before = heapBytesInUse();

    size_t oneOpenEditor = 0;
    {
        TarnovellAudioProcessorEditor open (processor);
        open.timerCallback();
        oneOpenEditor = heapBytesInUse() - before;
    }

    for (int i = 0; i < 100; ++i)
        openAndCloseOneEditor (processor);

    const auto after = heapBytesInUse();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);

    // A lost block of even 16 bytes per editor would show as 1600 bytes.
    EXPECT_GT (oneOpenEditor, 10000u);
    EXPECT_LT (after > before ? after - before : 0, 1024u) << "before " << before << ", after " << after;
}

juce::int64 cacheKeyOf (const char* embeddedData)
{
    return static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (embeddedData));
}

TEST (EditorLifetime, EachPictureIsDecodedOnceForAllEditors)
{
    const char* const pictures[]{TarnovellArtwork::backgroundImage_png,      TarnovellArtwork::bottomSwitchOnImage_png,
                                 TarnovellArtwork::bottomSwitchOffImage_png, TarnovellArtwork::warmSwitchOnImage_png,
                                 TarnovellArtwork::warmSwitchOffImage_png,   TarnovellArtwork::bottomCapImage_png,
                                 TarnovellArtwork::warmCapImage_png};

    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor first (processor);

    // Paints every picture: both positions of both switches.
    auto paintBothPositions = [&processor] (TarnovellAudioProcessorEditor& editor)
    {
        for (auto on : {0.0f, 1.0f})
        {
            automate (*processor.enableBottomParam, on);
            automate (*processor.enableWarmParam, on);
            editor.refreshControlsFromParameters();
            render (editor);
        }
    };

    paintBothPositions (first);
    std::vector<juce::ImagePixelData*> decoded;

    for (auto* picture : pictures)
    {
        const auto cached = juce::ImageCache::getFromHashCode (cacheKeyOf (picture));
        ASSERT_TRUE (cached.isValid());
        decoded.push_back (cached.getPixelData());
    }

    TarnovellAudioProcessorEditor second (processor);
    paintBothPositions (second);
    paintBothPositions (first);

    for (size_t i = 0; i < decoded.size(); ++i)
        EXPECT_EQ (juce::ImageCache::getFromHashCode (cacheKeyOf (pictures[i])).getPixelData(), decoded[i])
            << "picture " << i << " was decoded again";
}
} // namespace
