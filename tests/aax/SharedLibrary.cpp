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

SharedLibrary::SharedLibrary (const std::string& path) : handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle == nullptr)
        throw std::runtime_error ("cannot load " + path + ": " + dlerror());
}

void* SharedLibrary::symbol (const char* name) const { return dlsym (handle, name); }

void SharedLibrary::unload()
{
    if (handle != nullptr)
        dlclose (handle);

    handle = nullptr;
}
#endif

SharedLibrary::~SharedLibrary() { unload(); }
