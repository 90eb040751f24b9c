# The warnings every target of the suite is built with: the interface library
# trees_warnings, which each target links; with TREES_WERROR they are errors.
# The top-level project and the fuzz target's own (tests/fuzz) include this.
add_library(trees_warnings INTERFACE)
if(MSVC)
  target_compile_options(trees_warnings INTERFACE /W4)
else()
  target_compile_options(trees_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wcast-align -Wnon-virtual-dtor -Wold-style-cast
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough -Wundef)
  if(TREES_WERROR)
    target_compile_options(trees_warnings INTERFACE -Werror)
  endif()
endif()
