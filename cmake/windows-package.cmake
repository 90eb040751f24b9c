# The Windows zip, made from a windows build with
#   cmake --build --preset windows --target package
# as build-windows/<folder>.zip, which unpacks to <folder>: every program's
# .exe in bin\, the example trees in examples\ and the user's README.txt,
# which names the folder. The windows preset brings this file in right after
# the project() call.

set(TREES_PACKAGE_FOLDER BinaryTreeTools-${PROJECT_VERSION}-win64)

configure_file(${CMAKE_CURRENT_LIST_DIR}/windows-README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)

# The file names of the programs the zip holds, one a line, for
# scripts/test-windows.sh; known once every tool folder has been read.
function(trees_list_packaged_programs)
  get_property(programs GLOBAL PROPERTY TREE_PROGRAMS)
  set(names "")
  foreach(program IN LISTS programs)
    string(APPEND names "$<TARGET_FILE_NAME:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${names}")
endfunction()
cmake_language(DEFER CALL trees_list_packaged_programs)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME BinaryTreeTools)
set(CPACK_PACKAGE_FILE_NAME ${TREES_PACKAGE_FOLDER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console programs for exercises on binary trees")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
