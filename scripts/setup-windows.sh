#!/usr/bin/env bash
# Installs what cross-building the Windows programs and testing them under
# Wine needs, where it is missing: MinGW-w64, Wine, GoogleTest's sources and
# expect. Debian packages; run as root or with sudo at hand.
set -euo pipefail

packages=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || packages+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null 2>&1 || packages+=(wine wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || packages+=(googletest)
command -v expect >/dev/null 2>&1 || packages+=(expect)

if [ ${#packages[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${packages[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${packages[@]}"
fi
