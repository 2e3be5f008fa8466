# The plug-in: one shared-code target (framework modules, processor, editor, artwork) that every
# format, tool and test links, so what the tests exercise is what ships.

# The VST 2.4 interface is our own layer (our own headers), in place of the vendor's development kit.
juce_set_vst2_sdk_path("${PROJECT_SOURCE_DIR}/source/formats/vst2")

# The LV2 identity: a stable address under the maker's domain, which hosts store in their sessions.
set(tarnovell_lv2_uri "https://velor-audio.com/plugins/tarnovell")

# Windows builds make the plug-in formats a Windows user installs; the others are built for Linux.
if(WIN32)
  set(tarnovell_formats VST VST3)
  # Untested here (README, "A native Windows AAX build"): built natively with Microsoft's compiler or
  # clang-cl, the AAX plug-in is the framework's own AAX format target, finished in
  # aax/AaxPlugin.cmake. The MinGW build makes its AAX file there instead.
  if(MSVC AND TARNOVELL_AAX_SDK)
    get_filename_component(tarnovell_msvc_aax_sdk "${TARNOVELL_AAX_SDK}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    juce_set_aax_sdk_path("${tarnovell_msvc_aax_sdk}")
    list(APPEND tarnovell_formats AAX)
  endif()
else()
  set(tarnovell_formats Standalone VST VST3 LV2)
endif()

juce_add_plugin(Tarnovell
  PRODUCT_NAME "Tarnovell"
  COMPANY_NAME "VELOR-AUDIO"
  DESCRIPTION "Tarnovell"
  VERSION 1.0.0
  PLUGIN_MANUFACTURER_CODE Manu
  PLUGIN_CODE Trnv
  FORMATS ${tarnovell_formats}
  VST2_CATEGORY kPlugCategMastering
  AAX_IDENTIFIER com.velor-audio.Tarnovell
  AAX_CATEGORY ePlugInCategory_Dynamics
  VST3_CATEGORIES Fx Mastering
  LV2URI "${tarnovell_lv2_uri}"
  IS_SYNTH FALSE
  NEEDS_MIDI_INPUT FALSE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS FALSE
  COPY_PLUGIN_AFTER_BUILD FALSE)

# The resource is generated here because a generated source reaches only targets of the
# directory that generates it.
if(WIN32)
  tarnovell_add_version_resource(Tarnovell Tarnovell_VST)
  tarnovell_add_version_resource(Tarnovell Tarnovell_VST3)
endif()

target_compile_definitions(Tarnovell
  PUBLIC
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    # The VST 3 takes the VST 2 plug-in's place in saved projects: same class id, and it reads
    # the VST 2 chunk. The VST 2 plug-in's own answer to the class id query stays ours (vst2/).
    JUCE_VST3_CAN_REPLACE_VST2=1
    # Debian's framework substitutes the plug-in name for the LV2 address unless it is defined here.
    "JucePlugin_LV2URI=\"${tarnovell_lv2_uri}\"")

target_link_libraries(Tarnovell
  PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_formats
  PUBLIC
    tarnovell_engine
    juce::juce_recommended_config_flags)

if(WIN32)
  # No FLAC library for Windows here; the plug-in itself reads no audio files.
  target_compile_definitions(Tarnovell PUBLIC JUCE_USE_FLAC=0)
  target_link_libraries(Tarnovell PUBLIC tarnovell_windows_libraries)
else()
  target_compile_definitions(Tarnovell PUBLIC JUCE_USE_CURL=1 JUCE_USE_FLAC=1 JUCE_JACK=1 JUCE_ALSA=1)
  tarnovell_patch_framework_network(Tarnovell)
  tarnovell_patch_framework_windowing(Tarnovell)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TARNOVELL_FLAC REQUIRED IMPORTED_TARGET flac)
  pkg_check_modules(TARNOVELL_ZLIB REQUIRED IMPORTED_TARGET zlib)
  target_link_libraries(Tarnovell PUBLIC PkgConfig::TARNOVELL_FLAC PkgConfig::TARNOVELL_ZLIB)
endif()

# On Linux the version check's HTTPS request goes through the framework's curl backend (the
# certificate is verified); other systems use their own internet API.
if(TARGET juce::pkgconfig_JUCE_CURL_LINUX_DEPS)
  target_link_libraries(Tarnovell PUBLIC juce::pkgconfig_JUCE_CURL_LINUX_DEPS)
endif()

# The framework's modules are plain include directories of the plug-in target; marking them as
# system directories keeps our -Werror from firing on the framework's own headers.
get_target_property(tarnovell_juce_modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)
target_include_directories(Tarnovell SYSTEM PRIVATE "${tarnovell_juce_modules_dir}")

# Tools and tests link the shared code directly and need the framework's headers and settings
# it was compiled with, as system includes so that our -Werror ignores the framework.
target_include_directories(Tarnovell SYSTEM INTERFACE $<TARGET_PROPERTY:Tarnovell,INCLUDE_DIRECTORIES>)
# The format switches (JucePlugin_Build_*) stay private: each format's wrapper target sets its own,
# and the shared code's would switch on the other formats' wrappers inside it.
target_compile_definitions(Tarnovell INTERFACE
  $<FILTER:$<TARGET_PROPERTY:Tarnovell,COMPILE_DEFINITIONS>,EXCLUDE,^JucePlugin_Build_>)
target_include_directories(Tarnovell PUBLIC "${PROJECT_SOURCE_DIR}/source")

add_subdirectory("${PROJECT_SOURCE_DIR}/source/processor" "${PROJECT_BINARY_DIR}/source/processor")
add_subdirectory("${PROJECT_SOURCE_DIR}/source/editor" "${PROJECT_BINARY_DIR}/source/editor")
add_subdirectory("${PROJECT_SOURCE_DIR}/source/info" "${PROJECT_BINARY_DIR}/source/info")
add_subdirectory("${PROJECT_SOURCE_DIR}/resources" "${PROJECT_BINARY_DIR}/resources")
add_subdirectory("${PROJECT_SOURCE_DIR}/source/formats/vst2" "${PROJECT_BINARY_DIR}/source/formats/vst2")
# The CLAP plug-in, when the wrapper library's folder is given (TARNOVELL_CLAP_EXTENSIONS).
add_subdirectory("${PROJECT_SOURCE_DIR}/source/formats/clap" "${PROJECT_BINARY_DIR}/source/formats/clap")

# The AAX plug-in, built only when the AAX SDK's folder is given (-DTARNOVELL_AAX_SDK=...).
include("${PROJECT_SOURCE_DIR}/source/formats/aax/AaxPlugin.cmake")
add_subdirectory("${PROJECT_SOURCE_DIR}/source/formats/vst3" "${PROJECT_BINARY_DIR}/source/formats/vst3")
if(NOT WIN32)
  add_subdirectory("${PROJECT_SOURCE_DIR}/source/formats/lv2" "${PROJECT_BINARY_DIR}/source/formats/lv2")
  add_subdirectory("${PROJECT_SOURCE_DIR}/source/formats/standalone" "${PROJECT_BINARY_DIR}/source/formats/standalone")
endif()
