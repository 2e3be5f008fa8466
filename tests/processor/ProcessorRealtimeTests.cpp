// Counts every heap allocation while the processor handles blocks. The framework's buffers take
// memory with malloc and calloc rather than operator new, so this executable interposes the C
// allocation functions themselves and forwards to the C library's own.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"

#include <atomic>
#include <cstddef>
#include <functional>

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
}

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

void noteAllocation() noexcept
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

long allocationsDuring (const std::function<void()>& work)
{
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations.load();
}
} // namespace

extern "C"
{
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void* memalign (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result == nullptr ? 12 /* ENOMEM */ : 0;
}
}

TEST (ProcessorAllocations, TheCounterSeesAnAllocation)
{
    EXPECT_GT (allocationsDuring ([] { juce::HeapBlock<float> block (1000); }), 0);
    EXPECT_GT (allocationsDuring ([] { auto vector = std::make_unique<std::vector<int>> (100); }), 0);
}

TEST (ProcessorAllocations, BlocksOfEitherPrecisionAllocateNothing)
{
    for (const auto channels : { 1, 2 })
    {
        ProcessorHarness harness (channels, 48000.0, 512);
        const auto signal = testSignal (channels, 512);
        juce::MidiBuffer midi;

        juce::AudioBuffer<double> doubles (channels, 512);
        juce::AudioBuffer<float> floats (channels, 512);
        juce::AudioBuffer<float> shortFloats (channels, 100);
        juce::AudioBuffer<float> silentFloats (channels, 512);

        const auto fill = [&]
        {
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < 512; ++i)
                {
                    doubles.setSample (c, i, signal[static_cast<size_t> (c)][static_cast<size_t> (i)]);
                    floats.setSample (c, i, static_cast<float> (signal[static_cast<size_t> (c)][static_cast<size_t> (i)]));
                    if (i < 100)
                        shortFloats.setSample (c, i, floats.getSample (c, i));
                }
            silentFloats.clear();
        };

        const auto processed = allocationsDuring ([&]
        {
            for (int round = 0; round < 50; ++round)
            {
                fill();
                harness.processor.processBlock (doubles, midi);
                harness.processor.processBlock (floats, midi);
                harness.processor.processBlock (shortFloats, midi);
                harness.processor.processBlock (silentFloats, midi);
                harness.processor.bottomParam->setValueNotifyingHost (0.01f * static_cast<float> (round));
            }
        });

        EXPECT_EQ (processed, 0) << channels << " channel(s)";
    }
}
