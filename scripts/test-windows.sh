#!/usr/bin/env bash
# Cross-builds the Windows programs (preset windows, build-windows/), runs
# their tests under Wine and makes the zip. The end-to-end cases and the deep
# chains use the Linux release build in build/, which is built first if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows
jobs=$(nproc 2>/dev/null || echo 2)
started=$SECONDS

echo "== Linux release build (drives the Windows tests)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

# Wine stays quiet and keeps its prefix in the build folder; the prefix is made
# before the build, whose test discovery already runs programs under Wine.
export WINEDEBUG=-all WINEPREFIX="$PWD/build-windows/wine"
mkdir -p build-windows
stop_wine() { timeout 60 wineserver -w || wineserver -k || true; }
trap stop_wine EXIT
echo "== Wine prefix"
wine wineboot --init 2>&1 | grep -v '^wine: \(created\|configuration\|failed to open\)' || true

echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
echo "== windows tests (under Wine)"
ctest --preset windows -j "$jobs"

echo "== windows zip"
cmake --build --preset windows --target package
zip=$(ls build-windows/BinaryTreeTools-*-win64.zip)
# The zip holds every program and the README, and a program runs from it alone.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"; stop_wine' EXIT
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/$zip")
top=$(ls "$unpacked")
want=$(printf '%s.exe\n' NodeCountEn NodeCountRu NodeCountHe TreeGen TreeCalc TreeSort LevelSumEn LevelSumRu \
  LevelSumHe TreeWalk PathWeight TreeHeight ChainTestRu ChainTestHe | sort)
got=$(ls "$unpacked/$top/bin" | sort)
[ "$want" = "$got" ] || { echo "the zip's programs are not the fourteen: $got"; exit 1; }
[ -f "$unpacked/$top/README.md" ] || { echo "the zip has no README.md"; exit 1; }
mkdir "$unpacked/windows" "$unpacked/linux"
cp examples/Tree1.tre "$unpacked/windows/"
cp examples/Tree1.tre "$unpacked/linux/"
(cd "$unpacked/windows" && wine "../$top/bin/NodeCountEn.exe" </dev/null)
(cd "$unpacked/linux" && "$OLDPWD/build/bin/NodeCountEn" </dev/null)
perl -pe 's/\n/\r\n/' "$unpacked/linux/Result.txt" | cmp -s - "$unpacked/windows/Result.txt" ||
  { echo "NodeCountEn.exe from the zip did not write the Linux build's report with CR LF"; exit 1; }
echo "$zip: $(echo "$got" | wc -l) programs and README.md; NodeCountEn.exe from it writes the expected report"
echo "== Windows part took $((SECONDS - started)) s"
