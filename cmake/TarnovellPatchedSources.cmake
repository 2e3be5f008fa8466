# Where the framework or a wrapper library is at fault, the fix is a small patch kept in patches/,
# applied at configure time to a copy of the installed file in the build tree, and the build
# compiles the copy. Configure stops when a patch no longer applies, so that a changed upstream file
# is looked at instead of being built unpatched.

function(tarnovell_patched_copy original patch destination)
  get_filename_component(folder "${destination}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(REMOVE "${destination}")
  execute_process(
    COMMAND patch --batch --forward --fuzz=0 --reject-file=- --output=${destination} "${original}" "${patch}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    file(REMOVE "${destination}")
    message(FATAL_ERROR "${patch} no longer applies to ${original}:\n${output}")
  endif()
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${patch}")
endfunction()

# The framework's plug-in client sources for one format, with the given files of the module's folder
# (paths relative to it, each patched by patches/<file name>.patch) replaced by patched copies. The
# format's own source of the module includes them by relative paths, so it is copied beside them.
function(tarnovell_patch_plugin_client format)
  if(NOT TARGET juce_audio_plugin_client_${format})
    return()
  endif()

  get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
  set(client "${module_path}/juce_audio_plugin_client")
  set(copy "${PROJECT_BINARY_DIR}/patched/juce_audio_plugin_client")
  set(format_source "juce_audio_plugin_client_${format}.cpp")

  configure_file("${client}/${format_source}" "${copy}/${format_source}" COPYONLY)
  foreach(file ${ARGN})
    get_filename_component(name "${file}" NAME)
    tarnovell_patched_copy("${client}/${file}" "${PROJECT_SOURCE_DIR}/patches/${name}.patch" "${copy}/${file}")
  endforeach()

  tarnovell_replace_interface_source(juce_audio_plugin_client_${format} "${client}/${format_source}"
    "${copy}/${format_source}")
endfunction()

# Every target that links the interface library compiles the replacement in place of the original.
function(tarnovell_replace_interface_source target original replacement)
  get_target_property(sources ${target} INTERFACE_SOURCES)
  list(FIND sources "${original}" index)
  if(index EQUAL -1)
    message(FATAL_ERROR "${target} no longer compiles ${original}, which a patch replaces")
  endif()
  list(REMOVE_AT sources ${index})
  list(INSERT sources ${index} "${replacement}")
  set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()
