#pragma once

#include <string>

// A plug-in's shared library, loaded the way the platform's hosts load one. The only place that
// knows the platform's loader, so that the test host builds for Windows as well.
class SharedLibrary
{
public:
    // Throws std::runtime_error with the loader's reason when the library cannot be loaded.
    explicit SharedLibrary (const std::string& path);
    ~SharedLibrary();

    SharedLibrary (const SharedLibrary&) = delete;
    SharedLibrary& operator= (const SharedLibrary&) = delete;

    // The exported symbol's address, or null when the library does not export it.
    void* symbol (const char* name) const;

    // Unloads the library now; afterwards no code or data of it may be used.
    void unload();

private:
    void* handle = nullptr;
};
