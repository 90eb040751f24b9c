# Cross-builds the suite as 64-bit Windows console programs with Debian's
# MinGW-w64 compilers (package g++-mingw-w64-x86-64-posix), and runs what it
# builds, the unit tests among them, under Wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# MinGW-w64's own printf family rather than the system runtime's, so that
# numbers are formatted as the standard says, exactly as on Linux.
set(CMAKE_C_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-D__USE_MINGW_ANSI_STDIO=1")

# Each program is one .exe that needs no DLL beside it: the C++ runtime,
# libgcc and the threads library are linked in.
# The main thread gets the 1 MB stack that Windows programs usually have, so
# that deep trees are tested against the stack users' programs will have.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--stack,1048576")

# Wine stays quiet and keeps its prefix inside the build folder.
find_program(TREES_WINE NAMES wine wine64 DOC "Wine, to run the Windows programs on this machine")
if(TREES_WINE)
  set(TREES_WINE_ENVIRONMENT WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${TREES_WINE_ENVIRONMENT} bash ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
      ${TREES_WINE})
endif()
