# The Windows build: the libraries the framework links there, static linking, the version resource
# and the export lists of the plug-in binaries. Cross-compiled with MinGW-w64
# (cmake/MinGW64Toolchain.cmake), which `make windows` builds and the tests run under Wine; or
# native with Microsoft's compiler or clang-cl and a JUCE 7.0.5 checkout (TARNOVELL_JUCE_DIR),
# which is neither built nor tested here (README, "A native Windows AAX build").

if(MSVC)
  # The C and C++ runtimes linked in, as MinGW's are below: a plug-in cannot count on the
  # runtime's DLLs being on the user's machine. The framework's checkout brings its own zlib,
  # libpng and libjpeg and names the system libraries it needs in its sources.
  set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
  add_library(tarnovell_windows_libraries INTERFACE)
else()
  # Some of the framework's translation units hold more sections than the default object format takes.
  add_compile_options(-Wa,-mbig-obj)

  set(TARNOVELL_WINDOWS_DEPS "${PROJECT_BINARY_DIR}/deps/prefix" CACHE PATH
    "Prefix with the static Windows libpng and libjpeg (made by scripts/build-windows-deps.sh)")

  foreach(library IN ITEMS libpng.a libjpeg.a)
    if(NOT EXISTS "${TARNOVELL_WINDOWS_DEPS}/lib/${library}")
      message(FATAL_ERROR "${TARNOVELL_WINDOWS_DEPS}/lib/${library} is missing: "
        "run scripts/build-windows-deps.sh with that prefix's parent (make windows does)")
    endif()
  endforeach()

  find_library(TARNOVELL_WINDOWS_ZLIB NAMES libz.a REQUIRED)

  # The image and compression libraries in place of the copies that Debian's framework package
  # removed, and the system libraries the framework's Windows code calls.
  add_library(tarnovell_windows_libraries INTERFACE)
  target_include_directories(tarnovell_windows_libraries SYSTEM INTERFACE "${TARNOVELL_WINDOWS_DEPS}/include")
  target_link_libraries(tarnovell_windows_libraries INTERFACE
    "${TARNOVELL_WINDOWS_DEPS}/lib/libpng.a"
    "${TARNOVELL_WINDOWS_DEPS}/lib/libjpeg.a"
    "${TARNOVELL_WINDOWS_ZLIB}"
    gdi32 user32 comdlg32 ole32 oleaut32 shlwapi uuid version winmm ws2_32 imm32 wininet rpcrt4
    shell32 comctl32 d2d1 dwrite dxgi)
  target_compile_definitions(tarnovell_windows_libraries INTERFACE
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0)
endif()

# Gives a plug-in binary the Windows version resource that the framework writes from the product's
# name, company and version (as it does for its Standalone applications). It states no numeric
# product version, which the resource compiler then leaves at 0.0.0.0.
function(tarnovell_add_version_resource shared_code_target binary_target)
  get_target_property(generated_dir ${shared_code_target} JUCE_GENERATED_SOURCES_DIRECTORY)
  set(version_rc "${generated_dir}/${binary_target}_version.rc")

  add_custom_command(OUTPUT "${version_rc}"
    COMMAND juce::juceaide rcfile "$<TARGET_PROPERTY:${shared_code_target},JUCE_INFO_FILE>" "${version_rc}"
    VERBATIM)

  target_sources(${binary_target} PRIVATE "${version_rc}")
endfunction()

# Exports exactly the entry points a .def file lists, however the framework or a library marks
# its own symbols. With MinGW it also links the C and C++ runtimes in and leaves the symbol table
# out of the file (Microsoft's linker keeps symbols in a separate file anyway).
function(tarnovell_set_windows_exports binary_target def_file)
  target_sources(${binary_target} PRIVATE "${def_file}")
  if(MINGW)
    target_link_options(${binary_target} PRIVATE -static -static-libgcc -static-libstdc++ -s)
  endif()
  set_property(TARGET ${binary_target} APPEND PROPERTY LINK_DEPENDS "${def_file}")
endfunction()
