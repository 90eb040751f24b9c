#!/usr/bin/env bash
# Builds the programs (not the tests or the benchmark tools) and runs the
# node counter on the bundled example tree. The build's own output goes to a
# log, shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --programs
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
log=build/demo-build.log
echo "demo: building the programs into build/bin/ ($jobs jobs; the build's output goes to $log)"
if ! { cmake --preset release && cmake --build --preset release --target programs -j "$jobs"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "demo: the build failed; its whole output is in $log" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/Tree1.tre "$work/"
echo "demo: running NodeCountEn in a scratch directory on examples/Tree1.tre: $(cat examples/Tree1.tre)"
(cd "$work" && "$OLDPWD/build/bin/NodeCountEn" </dev/null)
echo "demo: Result.txt written by NodeCountEn:"
cat "$work/Result.txt"
echo
