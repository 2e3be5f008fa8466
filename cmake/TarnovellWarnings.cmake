# A native Windows build with Microsoft's compiler or clang-cl is neither built nor tested here
# (README, "A native Windows AAX build"): our code gets that compiler's level 4 warnings, shown but
# not made errors. The warning set the project holds its code to is the one below.
if(MSVC)
  function(tarnovell_set_warnings target)
    target_compile_options(${target} PRIVATE /W4)
  endfunction()

  function(tarnovell_add_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS /W4)
  endfunction()

  return()
endif()

# Warnings are errors in our own code only; the framework's headers come in as system includes.
function(tarnovell_set_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
    -Wformat=2 -Werror)
endfunction()

# Adds our own sources to a target whose other sources (the framework's modules) must not see -Werror.
function(tarnovell_add_sources target)
  target_sources(${target} PRIVATE ${ARGN})
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
    "-Wall;-Wextra;-Wpedantic;-Wshadow;-Wnon-virtual-dtor;-Wold-style-cast;-Wcast-align;-Wunused;-Woverloaded-virtual;-Wnull-dereference;-Wdouble-promotion;-Wformat=2;-Werror")
endfunction()
