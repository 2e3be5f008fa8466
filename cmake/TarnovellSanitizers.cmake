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
