# Most of a file's compile time goes to parsing the standard headers it
# includes. With GCC one precompiled header of those the suite's files share
# serves every library and program of treelib/ and tools/, so the programs
# build in about half the time. Other compilers (the fuzz build's clang) and
# clang-tidy read the sources as they are.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(trees_pch_default ON)
else()
  set(trees_pch_default OFF)
endif()
option(TREES_PCH "Precompile the standard headers that the suite's files share (GCC)" ${trees_pch_default})

function(_trees_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _trees_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# trees_precompile_below(<directory>...): every library and program made in
# those directories takes the shared precompiled header.
function(trees_precompile_below)
  if(NOT TREES_PCH)
    return()
  endif()
  add_library(trees_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
  target_link_libraries(trees_pch PRIVATE trees_warnings)
  target_precompile_headers(trees_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled.h)
  foreach(directory IN LISTS ARGN)
    _trees_targets_below(${directory} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
        target_precompile_headers(${target} REUSE_FROM trees_pch)
      endif()
    endforeach()
  endforeach()
endfunction()
