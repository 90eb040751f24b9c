#!/usr/bin/env bash
# Builds the suite and runs the node counter on the bundled example tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/Tree1.tre "$work/"
echo "Tree1.tre: $(cat examples/Tree1.tre)"
(cd "$work" && "$OLDPWD/build/bin/NodeCountEn" </dev/null)
echo "Result.txt written by NodeCountEn:"
cat "$work/Result.txt"
echo
