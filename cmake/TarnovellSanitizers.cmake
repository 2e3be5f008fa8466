# Sanitizer and fuzzing builds. Each is a whole configuration of its own (its own build folder),
# because every object file, the framework's included, must carry the same instrumentation.
#
#   -DTARNOVELL_SANITIZER=address   AddressSanitizer with UndefinedBehaviorSanitizer, stopping at the
#                                   first report of either
#   -DTARNOVELL_SANITIZER=thread    ThreadSanitizer
#   -DTARNOVELL_FUZZ=ON             the libFuzzer targets in fuzz/ (implies address)
#
# All need clang: -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14.

set(TARNOVELL_SANITIZER "" CACHE STRING "Instrument the whole build: empty, address or thread")
set_property(CACHE TARNOVELL_SANITIZER PROPERTY STRINGS "" address thread)
option(TARNOVELL_FUZZ "Build the libFuzzer targets in fuzz/ (implies TARNOVELL_SANITIZER=address)" OFF)

if(TARNOVELL_FUZZ)
  if(TARNOVELL_SANITIZER STREQUAL "")
    set(TARNOVELL_SANITIZER address CACHE STRING "Instrument the whole build: empty, address or thread" FORCE)
  elseif(NOT TARNOVELL_SANITIZER STREQUAL "address")
    message(FATAL_ERROR "TARNOVELL_FUZZ needs TARNOVELL_SANITIZER=address, not ${TARNOVELL_SANITIZER}")
  endif()
endif()

if(NOT TARNOVELL_SANITIZER STREQUAL "")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TARNOVELL_SANITIZER needs clang: -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14")
  endif()

  if(TARNOVELL_SANITIZER STREQUAL "address")
    set(tarnovell_sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  elseif(TARNOVELL_SANITIZER STREQUAL "thread")
    set(tarnovell_sanitize -fsanitize=thread)
  else()
    message(FATAL_ERROR "TARNOVELL_SANITIZER must be empty, address or thread, not ${TARNOVELL_SANITIZER}")
  endif()

  # Line tables only: readable reports at a fraction of the cost of full debug information.
  add_compile_options(${tarnovell_sanitize} -fno-omit-frame-pointer -gline-tables-only)
  add_link_options(${tarnovell_sanitize})

  # Coverage feedback for the fuzzers, in every object, so that the framework's parser is explored
  # as well as our own code; only the fuzz targets link libFuzzer's driver.
  if(TARNOVELL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# Tests that run work on several threads at once carry the label "threaded"; the thread sanitizer
# run builds only their executables (target threaded-tests) and runs only them.
add_custom_target(threaded-tests)

function(tarnovell_threaded_test test_name)
  set_property(TEST ${test_name} APPEND PROPERTY LABELS threaded)
  if(ARGN)
    add_dependencies(threaded-tests ${ARGN})
  else()
    add_dependencies(threaded-tests ${test_name})
  endif()
endfunction()

# Calls across the VST 2 interface: the framework declares the interface's types inside a namespace
# of its own, so one C function type has two C++ names on the two sides, and the undefined-behaviour
# check of function types would report every call between host and plug-in. Code on either side of
# that interface (the plug-in's format wrapper, our test host) leaves that one check out.
function(tarnovell_vst2_interface_side target scope)
  if(TARNOVELL_SANITIZER STREQUAL "address")
    target_compile_options(${target} ${scope} -fno-sanitize=function)
  endif()
endfunction()

# Programs built by others (hosts and scanners) that load our instrumented plug-in modules have no
# sanitizer run-time of their own: in AddressSanitizer builds a test running one gets the run-time
# (which carries the undefined-behaviour checks' too) in TARNOVELL_FOREIGN_HOST_PRELOAD, for the
# script to preload into that program only; our own programs carry a copy of it, which a second one
# preloaded would clash with.
if(TARNOVELL_SANITIZER STREQUAL "address")
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
    OUTPUT_VARIABLE tarnovell_asan_runtime
    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

function(tarnovell_foreign_host_test test_name)
  if(TARNOVELL_SANITIZER STREQUAL "address")
    set_property(TEST ${test_name} APPEND PROPERTY ENVIRONMENT "TARNOVELL_FOREIGN_HOST_PRELOAD=${tarnovell_asan_runtime}")
  endif()
endfunction()

# The AAX SDK's interface headers reach an object's methods through a pointer to a subclass the
# object is not of (to hide reference counting), and its registration stores each component's
# factory, which returns its own class, as a function returning the base interface. The checks of
# dynamic types and of function types report these on every call; code that includes those headers
# leaves those two checks out.
function(tarnovell_aax_sdk_user target scope)
  if(TARNOVELL_SANITIZER STREQUAL "address")
    target_compile_options(${target} ${scope} -fno-sanitize=vptr,function)
  endif()
endfunction()

# The framework's AAX wrapper hashes parameter ids in a signed integer that is meant to wrap around
# (31 * hash + character); the AAX module leaves out the check of signed overflow, nothing else.
function(tarnovell_wrapping_parameter_hash target)
  if(TARNOVELL_SANITIZER STREQUAL "address")
    target_compile_options(${target} PRIVATE -fno-sanitize=signed-integer-overflow)
  endif()
endfunction()

# The framework's LV2 wrapper reads the host's atoms in place, where a host such as jalv may hand
# events on 4-byte boundaries although the atom struct asks for 8 (harmless on this processor), and
# it steps past an atom pointer before checking it for null (the pointer is not read). The LV2
# module leaves out the checks of alignment and pointer overflow, nothing else.
function(tarnovell_lv2_atoms_in_place target)
  if(TARNOVELL_SANITIZER STREQUAL "address")
    target_compile_options(${target} PRIVATE -fno-sanitize=alignment,pointer-overflow)
  endif()
endfunction()

# Tests whose programs unload code that opened X windows: the plug-in unloaded by its host, or the
# X libraries the framework loads at run time and unloads at exit. What that code still held is then
# reported as leaked from an unknown module, with no stack to tell whose it was; with unloading
# stubbed out (dlclose doing nothing) nothing leaks. Leak checking is left out of these tests only;
# every other check stays.
function(tarnovell_unloads_x_libraries test_name)
  if(TARNOVELL_SANITIZER STREQUAL "address")
    set_property(TEST ${test_name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
endfunction()

# The plug-in modules are loaded by hosts; in an instrumented build the host program carries the
# sanitizer's run-time, so the modules' references to it stay open at link time, which the
# framework's --no-undefined (and the AAX module's own) would refuse.
function(tarnovell_sanitized_plugin_modules)
  if(TARNOVELL_SANITIZER STREQUAL "")
    return()
  endif()
  foreach(module ${ARGN})
    if(TARGET ${module})
      target_link_options(${module} PRIVATE "LINKER:-z,undefs")
    endif()
  endforeach()
endfunction()
