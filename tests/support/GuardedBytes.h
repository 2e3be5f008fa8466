#pragma once

// Bytes placed so that their last one sits right before a page that cannot be read: code that reads
// even one byte past the end faults at once instead of reading whatever follows on the heap. Bytes
// that a host would hand over as a struct can ask for the struct's alignment; their end then lies
// fewer than that many bytes before the page.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

class GuardedBytes
{
public:
    explicit GuardedBytes (const std::string& bytes, std::size_t alignment = 1) : size (bytes.size())
    {
        const auto page = static_cast<std::size_t> (sysconf (_SC_PAGESIZE));
        const auto dataPages = (size + alignment - 1 + page - 1) / page;
        mappedSize = (dataPages + 1) * page;

        void* mapped = mmap (nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::runtime_error ("cannot map guarded bytes");

        region = static_cast<char*> (mapped);
        guard = region + dataPages * page;
        if (mprotect (guard, page, PROT_NONE) != 0)
        {
            munmap (region, mappedSize);
            throw std::runtime_error ("cannot protect the guard page");
        }

        start = guard - size;
        start -= reinterpret_cast<std::uintptr_t> (start) % alignment;
        if (size > 0)
            std::memcpy (start, bytes.data(), size);
    }

    ~GuardedBytes() { munmap (region, mappedSize); }

    GuardedBytes (const GuardedBytes&) = delete;
    GuardedBytes& operator= (const GuardedBytes&) = delete;

    // An empty block still points at readable memory's end: the guard page itself.
    const char* data() const noexcept { return start; }
    std::size_t length() const noexcept { return size; }

private:
    std::size_t size;
    std::size_t mappedSize = 0;
    char* region = nullptr;
    char* guard = nullptr;
    char* start = nullptr;
};
