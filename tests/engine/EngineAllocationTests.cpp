// Counts every allocation made through operator new while the engine processes, by replacing the global
// allocation functions of this test executable.

#include "EnhancerEngine.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <cstdlib>
#include <new>

namespace
{
// Both are atomics because global operator new may be called from any thread. Allocations are
// counted only while counting is true.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate (std::size_t size, std::size_t alignment)
{
    if (counting.load())
        ++allocations;

    // aligned_alloc needs a size that is a multiple of the alignment: a size of 100 at alignment
    // 64 becomes 128.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;

    // Ordinary alignments go to malloc, with a size of 0 raised to 1 so that an empty allocation
    // still yields its own pointer. Only over-aligned requests use aligned_alloc.
    if (void* p = alignment > alignof (std::max_align_t) ? std::aligned_alloc (alignment, rounded)
                                                         : std::malloc (size ? size : 1))
        return p;

    // A replacement operator new must throw on failure rather than return null.
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size, alignof (std::max_align_t)); }

void* operator new[] (std::size_t size) { return allocate (size, alignof (std::max_align_t)); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, static_cast<std::size_t> (alignment));
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocate (size, static_cast<std::size_t> (alignment));
}

// Every delete form frees with std::free, which matches both malloc and aligned_alloc; the size
// and alignment arguments are not needed for that.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

TEST (EngineAllocations, TheCounterSeesAnAllocation)
{
    allocations = 0;
    counting = true;
    // make_unique of an array makes exactly one operator new[] call, so a count of 1 shows the
    // replacement is in use.
    auto block = std::make_unique<double[]> (16);
    counting = false;
    EXPECT_EQ (allocations.load(), 1);
}

TEST (EngineAllocations, NoneWhileProcessingThroughResetsRateChangesAndAutomation)
{
    const auto input = testSignals::programme (48000, 48000.0);
    EnhancerEngine engine; // the RMS window's storage is allocated here, off the audio thread

    // Includes a rate above the prepared 384 kHz, unusable rates, mono and a reset between blocks.
    const double rates[] = {48000.0, 44100.0, 96000.0, 384000.0, 768000.0, 0.0, 22050.0, 192000.0, 48000.0};
    // Counting starts only after the input and the engine exist, so only processSample and reset
    // are measured.
    allocations = 0;
    counting = true;

    for (const double rate : rates)
    {
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            double l = 0.0, r = 0.0;
            const bool flip = i % 2 == 0;
            // The bottom amount changes on every sample, warm and the switches alternate on every
            // sample, and mono is on only at 96 kHz.
            engine.processSample (input.left[i], input.right[i], &l, &r, rate, 0.3 + 1e-6 * static_cast<double> (i),
                                  flip ? 0.8 : 0.1, flip, !flip, rate == 96000.0);
        }

        // The reset also falls inside the counted span.
        engine.reset();
    }

    counting = false;
    EXPECT_EQ (allocations.load(), 0);
}
