#!/usr/bin/env bash
# Builds the suite (release, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test on both builds, runs
# clang-tidy over the sources, fuzzes the tree file reader for a minute, then
# builds the Windows programs and runs their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
for preset in release asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
echo "== clang-tidy over treelib/ and tools/" && bash scripts/tidy.sh
echo "== fuzzing the tree file reader" && bash scripts/fuzz.sh
echo "== Windows programs (MinGW-w64, tested under Wine)" && bash scripts/test-windows.sh
