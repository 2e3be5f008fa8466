// Watches the audio thread. Every heap allocation (operator new, malloc, calloc, realloc and the
// aligned forms) and every lock or wait (pthread mutexes, read-write locks, spin locks, condition
// variables, semaphores) made on a thread running as the audio thread, inside a watched stretch, is
// counted. Other threads (the framework's timer, this test's own set-up) are not.
//
// Allocations are seen in one of two ways. In an ordinary build this executable replaces the C
// allocation functions and the global operator new and forwards to the C library: the framework's
// buffers take memory with malloc rather than operator new. Under a sanitizer, whose run-time owns
// malloc (replacing it crashes at start-up), the sanitizer's own allocation hook counts instead.
// Locks are seen by replacing the pthread functions and forwarding to the C library's, except
// under the thread sanitizer, which must see every lock itself.

#include <gtest/gtest.h>

#include "editor/EditorTestSupport.h"
#include "support/ProcessorHarness.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <random>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARNOVELL_SANITIZER_OWNS_MALLOC 1
#endif
#if __has_feature(thread_sanitizer)
#define TARNOVELL_SANITIZER_OWNS_LOCKS 1
#endif
#endif

#if TARNOVELL_SANITIZER_OWNS_MALLOC
#include <sanitizer/allocator_interface.h>
#endif

// A first touch of a page of memory, even of memory already allocated, stops the thread in the kernel;
// the calling thread's count of minor page faults says how often that happened.
[[maybe_unused]] static long minorPageFaultsOfThisThread()
{
    rusage usage{};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

namespace
{
thread_local bool watching = false;
std::atomic<long> allocations{0};
std::atomic<long> locks{0};

// Allocations whose result is stored here cannot be dropped by the compiler.
void* volatile keptAllocation = nullptr;

void noteAllocation() noexcept
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// Unused where a sanitizer owns the lock functions.
[[maybe_unused]] void noteLock() noexcept
{
    if (watching)
        locks.fetch_add (1, std::memory_order_relaxed);
}

struct Counts
{
    long allocations, locks;
};

// Counts what the function given to it does.
using Watch = std::function<void (const std::function<void()>&)>;

// Runs `work` on a thread of its own, as a host's audio thread; `work` watches what it chooses.
Counts onAudioThread (const std::function<void (const Watch&)>& work)
{
    allocations = 0;
    locks = 0;

    std::thread audio (
        [&work]
        {
            work (
                [] (const std::function<void()>& watched)
                {
                    watching = true;
                    watched();
                    watching = false;
                });
        });

    audio.join();
    return {allocations.load(), locks.load()};
}

// Everything `work` does on the audio thread is watched.
Counts watchedOnAudioThread (const std::function<void()>& work)
{
    return onAudioThread ([&work] (const Watch& watch) { watch (work); });
}
} // namespace

//==============================================================================
// The replacements. Each forwards to the C library's own function.

#if TARNOVELL_SANITIZER_OWNS_MALLOC
namespace
{
void countSanitizerAllocation (const volatile void*, std::size_t) { noteAllocation(); }
void ignoreSanitizerFree (const volatile void*) {}

[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks (countSanitizerAllocation, ignoreSanitizerFree);
} // namespace
#else
extern "C"
{
    void* __libc_malloc (size_t) noexcept;
    void* __libc_calloc (size_t, size_t) noexcept;
    void* __libc_realloc (void*, size_t) noexcept;
    void* __libc_memalign (size_t, size_t) noexcept;
    void __libc_free (void*) noexcept;

    void* malloc (size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result == nullptr ? ENOMEM : 0;
    }
}

namespace
{
void* allocateForNew (std::size_t size, std::size_t alignment = 0)
{
    noteAllocation();
    auto* p = alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size == 0 ? 1 : size)
                                                     : __libc_malloc (size == 0 ? 1 : size);
    return p;
}
} // namespace

void* operator new (std::size_t size)
{
    if (auto* p = allocateForNew (size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = allocateForNew (size, static_cast<std::size_t> (alignment)))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateForNew (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateForNew (size); }

void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
#endif

#if !TARNOVELL_SANITIZER_OWNS_LOCKS
namespace
{
// The C library's function of that name, found on first use.
template <typename Function> Function next (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}
} // namespace

// Resolved on first use, without a guarded static: the guard itself could take a lock.
#define TARNOVELL_FORWARD_LOCK(name, parameters, arguments, exceptions)                                                \
    extern "C" int name parameters exceptions                                                                          \
    {                                                                                                                  \
        noteLock();                                                                                                    \
        using Function = int (*) parameters;                                                                           \
        static std::atomic<Function> real{nullptr};                                                                    \
        auto function = real.load (std::memory_order_relaxed);                                                         \
        if (function == nullptr)                                                                                       \
            real.store (function = next<Function> (#name), std::memory_order_relaxed);                                 \
        return function arguments;                                                                                     \
    }

// The C library declares the lock functions non-throwing and the waits (cancellation points) not.
TARNOVELL_FORWARD_LOCK (pthread_mutex_lock, (pthread_mutex_t * m), (m), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_mutex_trylock, (pthread_mutex_t * m), (m), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_mutex_timedlock, (pthread_mutex_t * m, const timespec* t), (m, t), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_spin_lock, (pthread_spinlock_t * l), (l), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_spin_trylock, (pthread_spinlock_t * l), (l), noexcept)
TARNOVELL_FORWARD_LOCK (pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m), )
TARNOVELL_FORWARD_LOCK (pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const timespec* t),
                        (c, m, t), )
TARNOVELL_FORWARD_LOCK (sem_wait, (sem_t * s), (s), )
TARNOVELL_FORWARD_LOCK (sem_timedwait, (sem_t * s, const timespec* t), (s, t), )
#endif

//==============================================================================

TEST (ProcessorRealtime, TheWatchSeesAllocationsAndLocksOnTheAudioThreadOnly)
{
    const auto seen = watchedOnAudioThread (
        []
        {
            auto vector = std::make_unique<std::vector<int>> (100);
            keptAllocation = vector->data();
            juce::HeapBlock<float> block (1000);
            keptAllocation = block.get();
            void* raw = std::malloc (64);
            keptAllocation = raw;
            raw = std::realloc (raw, 128);
            keptAllocation = raw;
            std::free (raw);
            void* zeroed = std::calloc (4, 4);
            keptAllocation = zeroed;
            std::free (zeroed);

            std::mutex mutex;
            std::lock_guard<std::mutex> guard (mutex);
            juce::CriticalSection section;
            const juce::ScopedLock frameworkLock (section);
        });

    EXPECT_GE (seen.allocations, 6);

#if TARNOVELL_SANITIZER_OWNS_LOCKS
    GTEST_SKIP() << "locks are left to the thread sanitizer, which must see every one";
#else
    EXPECT_EQ (seen.locks, 2);

    // The same work outside the watch, and on another thread, goes uncounted.
    const auto unwatched = onAudioThread (
        [] (const Watch&)
        {
            std::mutex mutex;
            const std::lock_guard<std::mutex> guard (mutex);
            delete new int (1);
        });
    std::mutex mutex;
    std::lock_guard<std::mutex> guard (mutex);
    delete new int (1);

    EXPECT_EQ (unwatched.allocations, 0);
    EXPECT_EQ (unwatched.locks, 0);
#endif
}

// What a host's audio thread does: blocks of any size up to the announced maximum, in either
// precision, with the parameters automated between blocks, and a new sample rate (prepared with
// processing stopped) now and then, each followed by its first block.
TEST (ProcessorRealtime, ProcessingAllocatesNothingAndTakesNoLock)
{
    constexpr int maximumBlock = 8192;
    std::mt19937 random (1313);

    for (const auto channels : {2, 1})
    {
        ProcessorHarness harness (channels, 44100.0, maximumBlock);
        auto& processor = harness.processor;
        const auto signal = testSignal (channels, maximumBlock);

        juce::AudioBuffer<double> doubles (channels, maximumBlock);
        juce::AudioBuffer<float> floats (channels, maximumBlock);
        juce::MidiBuffer midi;

        for (const auto rate : {44100.0, 96000.0, 48000.0, 192000.0, 8000.0})
        {
            processor.setRateAndBufferSizeDetails (rate, maximumBlock);
            processor.prepareToPlay (rate, maximumBlock);

            // Filled before the watch: only what the processor does is watched.
            std::vector<int> sizes{maximumBlock, 0};
            for (int i = 0; i < 40; ++i)
                sizes.push_back (std::uniform_int_distribution<int> (0, maximumBlock) (random));

            const auto seen = onAudioThread (
                [&] (const Watch& watch)
                {
                    for (size_t block = 0; block < sizes.size(); ++block)
                    {
                        const auto size = sizes[block];
                        const auto useDoubles = block % 2 == 1;

                        for (int c = 0; c < channels; ++c)
                            for (int i = 0; i < size; ++i)
                            {
                                const auto x = signal[static_cast<size_t> (c)][static_cast<size_t> (i)];
                                doubles.setSample (c, i, x);
                                floats.setSample (c, i, static_cast<float> (x));
                            }

                        juce::AudioBuffer<double> doubleBlock (doubles.getArrayOfWritePointers(), channels, size);
                        juce::AudioBuffer<float> floatBlock (floats.getArrayOfWritePointers(), channels, size);
                        const auto value = static_cast<float> (block % 10) / 10.0f;

                        watch (
                            [&]
                            {
                                if (useDoubles)
                                    processor.processBlock (doubleBlock, midi);
                                else
                                    processor.processBlock (floatBlock, midi);

                                // Automation as the framework's wrappers apply it before telling listeners:
                                // the value itself, which for the amounts goes through their own check.
                                for (auto* parameter : processor.getParameters())
                                    parameter->setValue (value);

                                static_cast<juce::AudioProcessorParameter&> (*processor.bottomParam)
                                    .setValue (std::numeric_limits<float>::quiet_NaN());
                            });
                    }
                });

            EXPECT_EQ (seen.allocations, 0) << channels << " channel(s) at " << rate << " Hz";
#if !TARNOVELL_SANITIZER_OWNS_LOCKS
            EXPECT_EQ (seen.locks, 0) << channels << " channel(s) at " << rate << " Hz";
#endif
        }
    }
}

// An open editor is told of every change the host makes, on the audio thread too. Telling it, whether
// it is asleep (a wake-up of the message thread) or awake (nothing to do), takes no lock and
// allocates nothing. The framework's own telling holds a lock of its own around it, which is not ours.
TEST (ProcessorRealtime, TellingAnOpenEditorOfAutomationAllocatesNothingAndTakesNoLock)
{
    TarnovellAudioProcessor processor;
    TarnovellAudioProcessorEditor editor (processor);
    auto& listener = static_cast<juce::AudioProcessorParameter::Listener&> (editor);
    const auto bottomIndex = processor.bottomParam->getParameterIndex();

    for (const bool asleep : {true, false})
    {
        ASSERT_TRUE (EditorTestSupport::pumpMessagesUntil ([&] { return editor.isAsleep(); }, 10000));

        // Woken from here, it is awake for the watched call, whose wake-up is already on its way.
        if (!asleep)
            listener.parameterValueChanged (bottomIndex, 0.0f);

        const auto seen = watchedOnAudioThread ([&] { listener.parameterValueChanged (bottomIndex, 0.5f); });

        EXPECT_EQ (seen.allocations, 0) << (asleep ? "asleep" : "awake");
#if !TARNOVELL_SANITIZER_OWNS_LOCKS
        EXPECT_EQ (seen.locks, 0) << (asleep ? "asleep" : "awake");
#endif
        // Woken, or kept awake: the editor looks again.
        EXPECT_TRUE (EditorTestSupport::pumpMessagesUntil (
            [&] { return !editor.isAsleep() && editor.isTimerRunning(); }, 10000));
    }
}

// Once prepared at a rate, processing at it (blocks of any size up to the announced maximum, either
// precision, automation) touches within its first second every page it will ever touch: over the next
// ten seconds the audio thread takes no page fault.
TEST (ProcessorRealtime, NoPageFaultOnceTheFirstSecondAtAPreparedRateHasRun)
{
#if TARNOVELL_SANITIZER_OWNS_MALLOC
    GTEST_SKIP() << "the sanitizer's run-time maps its own bookkeeping pages while the code runs";
#else
    constexpr int maximumBlock = 2048;

    // The count sees a fresh page touched on this thread.
    const auto pageSize = static_cast<size_t> (sysconf (_SC_PAGESIZE));
    auto* fresh =
        static_cast<char*> (mmap (nullptr, 4 * pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE (fresh, MAP_FAILED);
    long faultsForFreshPages = 0;
    std::thread (
        [&]
        {
            const auto before = minorPageFaultsOfThisThread();
            for (size_t page = 0; page < 4; ++page)
                reinterpret_cast<volatile char*> (fresh)[page * pageSize] = 1;
            faultsForFreshPages = minorPageFaultsOfThisThread() - before;
        })
        .join();
    munmap (fresh, 4 * pageSize);
    EXPECT_GE (faultsForFreshPages, 4);

    for (const auto rate : {48000.0, 44100.0, 192000.0})
    {
        ProcessorHarness harness (2, 44100.0, maximumBlock);
        auto& processor = harness.processor;
        processor.setRateAndBufferSizeDetails (rate, maximumBlock);
        processor.prepareToPlay (rate, maximumBlock);

        const auto oneSecond = static_cast<int> (rate);
        const auto signal = testSignal (2, oneSecond, rate);
        juce::AudioBuffer<double> doubles (2, maximumBlock);
        juce::AudioBuffer<float> floats (2, maximumBlock);
        juce::MidiBuffer midi;

        // The largest block comes first, so the first second has had every size.
        std::mt19937 random (77);
        std::vector<int> sizes{maximumBlock};
        while (sizes.size() < 4096)
            sizes.push_back (std::uniform_int_distribution<int> (1, maximumBlock) (random));

        long faultsAfterTheFirstSecond = -1;
        long processed = 0;

        std::thread (
            [&]
            {
                long faultsAtOneSecond = 0;
                size_t block = 0;

                for (long position = 0; processed < 11L * oneSecond; ++block)
                {
                    if (processed >= oneSecond && faultsAtOneSecond == 0)
                        faultsAtOneSecond = minorPageFaultsOfThisThread();

                    const auto size = sizes[block % sizes.size()];
                    const auto useDoubles = block % 2 == 1;

                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < size; ++i)
                        {
                            const auto x =
                                signal[static_cast<size_t> (c)][static_cast<size_t> ((position + i) % oneSecond)];
                            doubles.setSample (c, i, x);
                            floats.setSample (c, i, static_cast<float> (x));
                        }

                    juce::AudioBuffer<double> doubleBlock (doubles.getArrayOfWritePointers(), 2, size);
                    juce::AudioBuffer<float> floatBlock (floats.getArrayOfWritePointers(), 2, size);

                    if (useDoubles)
                        processor.processBlock (doubleBlock, midi);
                    else
                        processor.processBlock (floatBlock, midi);

                    for (auto* parameter : processor.getParameters())
                        parameter->setValue (static_cast<float> (block % 10) / 10.0f);

                    position = (position + size) % oneSecond;
                    processed += size;
                }

                faultsAfterTheFirstSecond = minorPageFaultsOfThisThread() - faultsAtOneSecond;
            })
            .join();

        EXPECT_GE (processed, 11L * oneSecond);
        EXPECT_EQ (faultsAfterTheFirstSecond, 0) << "at " << rate << " Hz";
    }
#endif
}
