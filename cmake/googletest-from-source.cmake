# GoogleTest for a cross build. No GoogleTest package exists for the target
# system, so it is built here from the sources that Debian's googletest
# package puts in /usr/src/googletest; find_package(GTest) then takes this
# build, and GTest::gtest, GTest::gtest_main (and the gmock pair) name it.

include(FetchContent)

set(TREES_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target system")
if(NOT EXISTS ${TREES_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TREES_GOOGLETEST_SOURCE} (Debian package googletest)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
FetchContent_Declare(GTest SOURCE_DIR ${TREES_GOOGLETEST_SOURCE} OVERRIDE_FIND_PACKAGE)
FetchContent_MakeAvailable(GTest)

foreach(library IN ITEMS gtest gtest_main gmock gmock_main)
  if(TARGET ${library} AND NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()
