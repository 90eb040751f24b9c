// The translation unit that makes the suite's precompiled header
// (cmake/precompiled.cmake); it holds nothing else.
