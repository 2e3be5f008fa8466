# Fixes to the installed framework, kept as patches in the repository (cmake/patches for the
# framework's modules, source/formats/<format> for a format's wrapper, the CLAP wrapper's included). Each applies at configure time
# to a copy of the installed file in the build folder, which the build compiles in place of the
# installed one; the installed framework is never changed. Configuring fails when a patch no longer
# applies exactly (a different framework version), rather than building without it.

# Writes `output`: the installed framework file `original` with its line ends made plain newlines
# (the framework ships CRLF; our patches are ordinary text) and each patch after it applied in the
# order given. `output` is touched only when its content changes, so that configuring again
# rebuilds nothing; nothing half-patched is left behind when a patch fails.
function(tarnovell_patched_copy original output)
  find_program(TARNOVELL_PATCH patch REQUIRED)
  set(candidate "${output}.candidate")
  file(READ "${original}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  file(WRITE "${candidate}" "${text}")

  foreach(patch_file IN LISTS ARGN)
    execute_process(
      COMMAND "${TARNOVELL_PATCH}" --batch --silent --fuzz=0 --no-backup-if-mismatch --reject-file=-
        "${candidate}" "${patch_file}"
      RESULT_VARIABLE result
      OUTPUT_VARIABLE messages
      ERROR_VARIABLE messages)
    if(NOT result EQUAL 0)
      file(REMOVE "${candidate}")
      message(FATAL_ERROR "The framework patch ${patch_file} does not apply to ${original}:\n${messages}")
    endif()
  endforeach()

  file(COPY_FILE "${candidate}" "${output}" ONLY_IF_DIFFERENT)
  file(REMOVE "${candidate}")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" ${ARGN})
endfunction()

# Compiles `module`'s single source file in `target` from a copy, unchanged, whose own folder holds
# `file` (a path inside the module) with the patches after it applied: the copy's includes find that
# first and everything else where they always did.
function(tarnovell_patch_framework_module target module file)
  get_target_property(modules juce::${module} INTERFACE_JUCE_MODULE_PATH)
  set(original "${modules}/${module}")
  set(copy "${PROJECT_BINARY_DIR}/patched-framework/${module}")
  get_filename_component(folder "${copy}/${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")

  tarnovell_patched_copy("${original}/${file}" "${copy}/${file}" ${ARGN})
  file(COPY_FILE "${original}/${module}.cpp" "${copy}/${module}.cpp" ONLY_IF_DIFFERENT)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}/${module}.cpp")

  set_source_files_properties("${original}/${module}.cpp" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY TRUE)
  target_sources(${target} PRIVATE "${copy}/${module}.cpp")
  set_source_files_properties("${copy}/${module}.cpp" TARGET_DIRECTORY ${target} PROPERTIES
    INCLUDE_DIRECTORIES "${original}")
endfunction()

# The framework's curl backend of web streams (Linux) with one addition: the certificate authorities
# that a thread's requests trust can be set in place of the system's (the version check's tests trust
# a certificate authority of their own that way).
function(tarnovell_patch_framework_network target)
  tarnovell_patch_framework_module(${target} juce_core native/juce_curl_Network.cpp
    "${PROJECT_SOURCE_DIR}/cmake/patches/juce-curl-certificate-authorities.patch")
endfunction()

# The framework's X11 windows stop their vertical-blank timer (60 to 100 wake-ups a second) while
# they have nothing to paint, and start it again at the next repaint: an idle editor costs nothing.
function(tarnovell_patch_framework_windowing target)
  tarnovell_patch_framework_module(${target} juce_gui_basics native/juce_linux_Windowing.cpp
    "${PROJECT_SOURCE_DIR}/cmake/patches/juce-linux-idle-vblank.patch")
endfunction()

# Every target that links the interface library `target` compiles `replacement` in place of
# `original` (a wrapper library hands its sources to the plug-in that way).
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
