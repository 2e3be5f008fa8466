# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 GCC (the posix thread model, which
# the framework's std::thread and std::mutex use).
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW64Toolchain.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(tarnovell_mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tarnovell_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tarnovell_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${tarnovell_mingw_triplet}-windres)
set(CMAKE_AR ${tarnovell_mingw_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${tarnovell_mingw_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the MinGW sysroot (zlib) and from the prefix that
# scripts/build-windows-deps.sh fills (libpng, libjpeg); programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${tarnovell_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The framework's CMake package is platform-neutral and lives with the build machine's packages,
# under the build machine's library architecture.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
file(GLOB tarnovell_juce_package_dirs /usr/lib/*-linux-gnu/cmake/JUCE-*)
if(tarnovell_juce_package_dirs AND NOT JUCE_DIR)
  list(GET tarnovell_juce_package_dirs 0 JUCE_DIR)
endif()

# Everything is linked in: a plug-in cannot count on the MinGW runtime DLLs being on the
# user's machine, nor on finding them next to the host.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
