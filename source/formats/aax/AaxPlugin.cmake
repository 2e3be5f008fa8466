# The AAX plug-in: the framework's own AAX wrapper around the processor, linked with the AAX SDK's
# library compiled from the SDK's own sources. The SDK is third-party code and stays where it is;
# the build takes its folder as a setting, the way the framework's projects take an AAX SDK path.
#
# There is no AAX host on Linux, so the Linux build is a test build: the bundle's shared library is
# loaded by our own test host (tests/aax). The AAX plug-in to install is the Windows build (README,
# "The Windows AAX plug-in").

set(TARNOVELL_AAX_SDK "" CACHE PATH
  "Folder of the AAX SDK (absolute, or relative to the source folder); the AAX plug-in is built only when it is set")

if(NOT TARNOVELL_AAX_SDK)
  message(STATUS "AAX plug-in skipped: no AAX SDK given (configure with -DTARNOVELL_AAX_SDK=<folder of the AAX SDK>)")
  return()
endif()

get_filename_component(tarnovell_aax_sdk "${TARNOVELL_AAX_SDK}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")

foreach(required IN ITEMS Interfaces/ACF Libs/AAXLibrary/source)
  if(NOT IS_DIRECTORY "${tarnovell_aax_sdk}/${required}")
    message(FATAL_ERROR "TARNOVELL_AAX_SDK=${TARNOVELL_AAX_SDK} is not an AAX SDK folder: ${required} is missing")
  endif()
endforeach()

message(STATUS "AAX plug-in: built with the AAX SDK in ${tarnovell_aax_sdk}")

# Debian's framework package keeps the AAX wrapper out of a Linux build twice over: the wrapper
# compiles only for Windows or when JUCE_INCLUDED_AAX_IN_MM is set (its macOS build sets that from
# an .mm file), and Debian's copy of the settings check redefines JucePlugin_Build_AAX to 0. This
# option lifts both locks: it defines JUCE_INCLUDED_AAX_IN_MM, and compiles the wrapper from a
# mirror of its two folders in the build tree (links to the framework's files) whose settings check
# is the framework's one without Debian's AAX block. Turn it off with a framework that has neither.
# A native Windows build (Microsoft's compiler or clang-cl) compiles the wrapper as it is.
option(TARNOVELL_AAX_UNLOCK_WRAPPER
  "Compile the framework's AAX wrapper despite Debian's override and its Windows/macOS-only guard" ON)

get_target_property(tarnovell_juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
set(tarnovell_plugin_client "${tarnovell_juce_modules}/juce_audio_plugin_client")

if(TARNOVELL_AAX_UNLOCK_WRAPPER AND NOT MSVC)
  set(tarnovell_mirror "${PROJECT_BINARY_DIR}/aax-wrapper/juce_audio_plugin_client")
  set(tarnovell_settings_check "${tarnovell_plugin_client}/utility/juce_CheckSettingMacros.h")

  foreach(folder IN ITEMS AAX utility)
    file(MAKE_DIRECTORY "${tarnovell_mirror}/${folder}")
    file(GLOB tarnovell_framework_files "${tarnovell_plugin_client}/${folder}/*")
    foreach(framework_file IN LISTS tarnovell_framework_files)
      get_filename_component(name "${framework_file}" NAME)
      if(NOT framework_file STREQUAL tarnovell_settings_check)
        file(CREATE_LINK "${framework_file}" "${tarnovell_mirror}/${folder}/${name}" SYMBOLIC)
      endif()
    endforeach()
  endforeach()

  file(READ "${tarnovell_settings_check}" settings_check)
  set(debian_aax_block
    "#if JucePlugin_Build_AAX\r?\n# warning JUCE/Debian disabled AAX support\r?\n# undef JucePlugin_Build_AAX\r?\n# define JucePlugin_Build_AAX 0\r?\n#endif\r?\n")
  string(REGEX MATCH "${debian_aax_block}" block_found "${settings_check}")
  string(REGEX REPLACE "${debian_aax_block}" "" settings_check "${settings_check}")
  file(WRITE "${tarnovell_mirror}/utility/juce_CheckSettingMacros.h.new" "${settings_check}")
  file(COPY_FILE "${tarnovell_mirror}/utility/juce_CheckSettingMacros.h.new"
    "${tarnovell_mirror}/utility/juce_CheckSettingMacros.h" ONLY_IF_DIFFERENT)
  file(REMOVE "${tarnovell_mirror}/utility/juce_CheckSettingMacros.h.new")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tarnovell_settings_check}")

  if(NOT block_found)
    message(STATUS "AAX plug-in: the framework's settings check has no Debian AAX override; compiled as it is")
  endif()

  set(tarnovell_aax_wrapper "${tarnovell_mirror}/AAX/juce_AAX_Wrapper.cpp")
else()
  set(tarnovell_aax_wrapper "${tarnovell_plugin_client}/AAX/juce_AAX_Wrapper.cpp")
endif()

# The SDK's interface headers, for the plug-in and for our test host.
add_library(tarnovell_aax_interfaces INTERFACE)
target_include_directories(tarnovell_aax_interfaces SYSTEM INTERFACE
  "${tarnovell_aax_sdk}/Interfaces"
  "${tarnovell_aax_sdk}/Interfaces/ACF")

# The SDK's library, from its own sources, unmodified; third-party code, so without our warnings.
file(GLOB tarnovell_aax_library_sources CONFIGURE_DEPENDS "${tarnovell_aax_sdk}/Libs/AAXLibrary/source/*.cpp")
add_library(tarnovell_aax_library STATIC ${tarnovell_aax_library_sources})
target_link_libraries(tarnovell_aax_library PUBLIC tarnovell_aax_interfaces)
target_compile_options(tarnovell_aax_library PRIVATE $<IF:$<BOOL:${MSVC}>,/w,-w>)
set_target_properties(tarnovell_aax_library PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN TRUE)

# The framework's wrapper names three reserved stem formats that later SDKs dropped.
file(STRINGS "${tarnovell_aax_sdk}/Interfaces/AAX_Enums.h" reserved_stem_formats REGEX "AAX_eStemFormat_Reserved_1")

if(MSVC)
  # Untested here (README, "A native Windows AAX build"). The native Windows build's Tarnovell_AAX is
  # the framework's AAX target (PluginTargets.cmake), which makes the bundle and its icon; it gets
  # the same wrapper source, check and exports as the files built and tested here.
  #
  # The framework's wrapper asks the linker for the SDK's library by a fixed name
  # (<folder>/Release/AAXLibrary_x64.lib, or Debug/AAXLibrary_x64_D.lib) under the folder its AAX
  # settings name. The library is made under that name in the build tree, and the folder named is
  # that one, so the SDK's own folder is only read.
  set(tarnovell_aax_library_dir "${PROJECT_BINARY_DIR}/aax-library")
  set_target_properties(tarnovell_aax_library PROPERTIES
    OUTPUT_NAME AAXLibrary_x64
    OUTPUT_NAME_DEBUG AAXLibrary_x64_D
    ARCHIVE_OUTPUT_DIRECTORY "${tarnovell_aax_library_dir}/$<IF:$<CONFIG:Debug>,Debug,Release>")
  set_property(TARGET juce_aax_sdk PROPERTY INTERFACE_COMPILE_DEFINITIONS
    "JucePlugin_AAXLibs_path=\"${tarnovell_aax_library_dir}\"")

  # Our wrapper source (AaxWrapper.cpp) in place of the framework's, which includes the same
  # wrapper without the check and without the stem-format names this SDK lacks.
  set_source_files_properties("${tarnovell_plugin_client}/juce_audio_plugin_client_AAX.cpp"
    TARGET_DIRECTORY Tarnovell_AAX PROPERTIES HEADER_FILE_ONLY TRUE)
  target_sources(Tarnovell_AAX PRIVATE "${CMAKE_CURRENT_LIST_DIR}/AaxWrapper.cpp")
  set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/AaxWrapper.cpp" TARGET_DIRECTORY Tarnovell_AAX
    PROPERTIES COMPILE_OPTIONS /w)
  tarnovell_add_sources(Tarnovell_AAX "${CMAKE_CURRENT_LIST_DIR}/HostCollectionCheck.cpp")
  target_link_libraries(Tarnovell_AAX PRIVATE tarnovell_aax_library)
  target_compile_definitions(Tarnovell_AAX PRIVATE
    "TARNOVELL_AAX_WRAPPER=\"${tarnovell_aax_wrapper}\""
    $<$<NOT:$<BOOL:${reserved_stem_formats}>>:TARNOVELL_AAX_DEFINE_RESERVED_STEM_FORMATS>)
  tarnovell_set_windows_exports(Tarnovell_AAX "${CMAKE_CURRENT_LIST_DIR}/AaxExports.def")
  tarnovell_add_version_resource(Tarnovell Tarnovell_AAX)
  return()
endif()

# The plug-in: the framework's wrapper compiled with our AAX settings (framework code, so without
# warnings), and our check in front of its effect description.
add_library(Tarnovell_AAX MODULE "${CMAKE_CURRENT_LIST_DIR}/AaxWrapper.cpp")
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/AaxWrapper.cpp" TARGET_DIRECTORY Tarnovell_AAX
  PROPERTIES COMPILE_OPTIONS -w)
tarnovell_add_sources(Tarnovell_AAX "${CMAKE_CURRENT_LIST_DIR}/HostCollectionCheck.cpp")
target_link_libraries(Tarnovell_AAX PRIVATE Tarnovell tarnovell_aax_library)
target_include_directories(Tarnovell_AAX SYSTEM PRIVATE "${tarnovell_aax_sdk}")
target_compile_definitions(Tarnovell_AAX PRIVATE
  JucePlugin_Build_AAX=1
  JucePlugin_Build_AU=0
  JucePlugin_Build_AUv3=0
  JucePlugin_Build_LV2=0
  JucePlugin_Build_Standalone=0
  JucePlugin_Build_Unity=0
  JucePlugin_Build_VST=0
  JucePlugin_Build_VST3=0
  # Only feeds a Windows linker pragma; the library is linked explicitly above.
  "JucePlugin_AAXLibs_path=\"${tarnovell_aax_sdk}/Libs\""
  # Gives the SDK's entry points default visibility; the version script then keeps only them.
  ACFPLUGIN_EXPORTS
  "TARNOVELL_AAX_WRAPPER=\"${tarnovell_aax_wrapper}\""
  $<$<BOOL:${TARNOVELL_AAX_UNLOCK_WRAPPER}>:JUCE_INCLUDED_AAX_IN_MM=1>
  $<$<NOT:$<BOOL:${reserved_stem_formats}>>:TARNOVELL_AAX_DEFINE_RESERVED_STEM_FORMATS>)
target_link_options(Tarnovell_AAX PRIVATE "LINKER:--no-undefined")

# The bundle layout AAX hosts use, with a folder named after the platform for the library.
set_target_properties(Tarnovell_AAX PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN TRUE
  PREFIX ""
  OUTPUT_NAME Tarnovell)

if(WIN32)
  # A MinGW-w64 build (README, "The Windows AAX plug-in"). A forced-include prelude tells the SDK of
  # GCC on Windows and gives the string interface AAX hosts call the layout their compiler gives it;
  # a .def file keeps the exports to its seven entry points; the file carries the product's version
  # resource.
  foreach(target IN ITEMS tarnovell_aax_library Tarnovell_AAX)
    target_compile_options(${target} PRIVATE -include "${CMAKE_CURRENT_LIST_DIR}/AaxMinGWPrelude.h")
  endforeach()
  tarnovell_set_windows_exports(Tarnovell_AAX "${CMAKE_CURRENT_LIST_DIR}/AaxExports.def")
  tarnovell_add_version_resource(Tarnovell Tarnovell_AAX)
  set_target_properties(Tarnovell_AAX PROPERTIES
    SUFFIX .aaxplugin
    LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/Tarnovell_artefacts/$<CONFIG>/AAX/Tarnovell.aaxplugin/Contents/x64")
else()
  set(tarnovell_aax_exports "${CMAKE_CURRENT_LIST_DIR}/AaxExports.map")
  target_link_options(Tarnovell_AAX PRIVATE "LINKER:--version-script=${tarnovell_aax_exports}")
  set_property(TARGET Tarnovell_AAX APPEND PROPERTY LINK_DEPENDS "${tarnovell_aax_exports}")
  set_target_properties(Tarnovell_AAX PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY
      "${PROJECT_BINARY_DIR}/Tarnovell_artefacts/$<CONFIG>/AAX/Tarnovell.aaxplugin/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux")
endif()
