#include "SharedLibrary.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

namespace
{
std::string lastErrorText() { return "error " + std::to_string (GetLastError()); }
} // namespace

SharedLibrary::SharedLibrary (const std::string& path) : handle (reinterpret_cast<void*> (LoadLibraryA (path.c_str())))
{
    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + path + ": " + lastErrorText());
}

void* SharedLibrary::symbol (const char* name) const
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
}

void SharedLibrary::unload()
{
    if (handle != nullptr)
        FreeLibrary (static_cast<HMODULE> (handle));

    handle = nullptr;
}
#else
#include <dlfcn.h>

// The AAX SDK's export file, compiled into the plug-in, allocates an int in the library's unload
// routine and never frees it (module_term_routine in AAX_Exports.cpp). Under LeakSanitizer what the
// library allocates while it unloads is left out of the leak check; everything before stays in it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TARNOVELL_IGNORE_UNLOAD_ALLOCATIONS 1
#endif
#endif

SharedLibrary::SharedLibrary (const std::string& path) : handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + path + ": " + dlerror());
}

void* SharedLibrary::symbol (const char* name) const { return dlsym (handle, name); }

void SharedLibrary::unload()
{
    if (handle != nullptr)
    {
#ifdef TARNOVELL_IGNORE_UNLOAD_ALLOCATIONS
        __lsan::ScopedDisabler unloading;
#endif
        dlclose (handle);
    }

    handle = nullptr;
}
#endif

SharedLibrary::~SharedLibrary() { unload(); }
