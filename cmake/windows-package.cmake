# The Windows zip: every program's .exe and the README, made from a windows
# build with
#   cmake --build --preset windows --target package
# as build-windows/BinaryTreeTools-<version>-win64.zip. The windows preset
# brings this file in right after the project() call.

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME BinaryTreeTools)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Console programs for exercises on binary trees")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
