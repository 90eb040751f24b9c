#!/usr/bin/env bash
# Installs what building and testing the suite needs, where it is missing;
# with --programs only what building the programs needs (scripts/demo.sh);
# with --windows also what cross-building the Windows programs and testing
# them under Wine needs. Debian or Ubuntu packages; run as root or with sudo
# at hand.
set -euo pipefail

case "${1:-}" in
  "" | --programs | --windows) ;;
  *) echo "usage: setup.sh [--programs | --windows]" >&2; exit 2 ;;
esac

packages=()
command -v cmake >/dev/null 2>&1 || packages+=(cmake)
command -v ninja >/dev/null 2>&1 || packages+=(ninja-build)
command -v g++ >/dev/null 2>&1 || packages+=(g++)
# The release build's configuration looks for GoogleTest, programs alone or not.
[ -f /usr/include/gtest/gtest.h ] || packages+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || packages+=(libgmock-dev)
if [ "${1:-}" != --programs ]; then
  [ -x /usr/bin/iconv ] || packages+=(libc-bin)
  # Real renderers that the tests hand TreeShow's SVG and DOT to.
  command -v rsvg-convert >/dev/null 2>&1 || packages+=(librsvg2-bin)
  command -v dot >/dev/null 2>&1 || packages+=(graphviz)
  # The fuzz targets are built with clang (scripts/fuzz.sh); the analysers'
  # gate runs clang-tidy (scripts/tidy.sh).
  command -v clang++ >/dev/null 2>&1 || packages+=(clang)
  { command -v clang-tidy && command -v run-clang-tidy; } >/dev/null 2>&1 || packages+=(clang-tidy)
  # The headless browser that the picture tests open TreeShow's SVG in.
  command -v chromium >/dev/null 2>&1 || packages+=(chromium)
fi
if [ "${1:-}" = --windows ]; then
  command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || packages+=(g++-mingw-w64-x86-64-posix)
  command -v wine >/dev/null 2>&1 || packages+=(wine wine64)
  [ -f /usr/src/googletest/CMakeLists.txt ] || packages+=(googletest)
  command -v expect >/dev/null 2>&1 || packages+=(expect)
fi

if [ ${#packages[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${packages[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${packages[@]}"
fi
