#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy, over every source file of
# treelib/ and tools/ (and the headers they include from there), using the
# compile commands of the release build (configured here if need be). Any
# warning fails the script and is listed.
#
# Environment: TIDY_BUILD_DIR (default build, the release preset's),
# TREES_JOBS (parallel clang-tidy runs, default all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${TIDY_BUILD_DIR:-build}
jobs=${TREES_JOBS:-$(nproc 2>/dev/null || echo 2)}

for tool in clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null 2>&1 || { echo "tidy.sh: $tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done
if [ ! -f "$build/compile_commands.json" ]; then
  if [ "$build" = build ]; then
    cmake --preset release >/dev/null
  else
    echo "tidy.sh: $build/compile_commands.json is missing; configure that build first" >&2
    exit 1
  fi
fi

log=$(mktemp)
commands=$(mktemp -d)
trap 'rm -rf "$log" "$commands"' EXIT
# The build's precompiled header is GCC's, which clang cannot read: clang-tidy
# reads each file with its own includes, from a copy of the compile commands.
sed -E 's# -Winvalid-pch##g; s# -include [^ "]*/cmake_pch\.hxx##g' "$build/compile_commands.json" >"$commands/compile_commands.json"
status=0
# Only the suite's own files: the pattern is matched against absolute paths.
run-clang-tidy -quiet -p "$commands" -j "$jobs" "^$root/(treelib|tools)/" >"$log" 2>&1 || status=$?
# One line per finding (a header's finding shows once, not once per file
# that includes it), with the checks' colours taken out.
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^[^ ].*: (warning|error): ' |
  sed -E 's#/[^/ ]+/\.\./#/#g' | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "tidy.sh: $(printf '%s\n' "$findings" | wc -l) finding(s); mend them or, for a false positive, silence it at its line with NOLINT(check) and the reason" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" >&2
  echo "tidy.sh: clang-tidy failed" >&2
  exit 1
fi
echo "tidy.sh: no findings"
