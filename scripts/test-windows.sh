#!/usr/bin/env bash
# Cross-builds the Windows programs (preset windows, build-windows/), runs
# their tests under Wine, makes the zip and checks it. The end-to-end cases
# and the deep chains use the Linux release build in build/, which is built
# first if needed.
# Environment: TREES_JOBS (parallel build and test jobs, default all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh --windows
jobs=${TREES_JOBS:-$(nproc 2>/dev/null || echo 2)}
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
# The zip unpacks to the one folder its README names, which holds the README,
# every program of the build (as build-windows/programs.txt lists them) in
# bin\, and examples\ as it is in the source tree; the example trees give
# from the zip's programs under Wine what the Linux build gives for them.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"; stop_wine' EXIT
(cd "$unpacked" && cmake -E tar xf "$root/$zip")
fail() { echo "the zip $zip: $*"; exit 1; }
top=$(ls "$unpacked")
[ "$top.zip" = "$(basename "$zip")" ] || fail "unpacks to $top, not to one folder named as the zip"
readme=$unpacked/$top/README.txt
[ -f "$readme" ] || fail "no README.txt"
[ "$(ls "$unpacked/$top" | tr '\n' ' ')" = "README.txt bin examples " ] ||
  fail "holds $(ls "$unpacked/$top" | tr '\n' ' '), not README.txt, bin and examples"
named=$(grep -o 'unpacks to the folder [^ ,]*' "$readme" | head -n 1 | cut -d' ' -f5)
[ "$named" = "$top" ] || fail "README.txt names the folder '$named', the zip unpacks to $top"
[ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "README.txt does not end its lines with CR LF"

want=$(sort build-windows/programs.txt)
got=$(ls "$unpacked/$top/bin" | sort)
[ -n "$want" ] && [ "$want" = "$got" ] || fail "bin holds $(echo $got), the build's programs are $(echo $want)"
for program in $want; do
  grep -qw "${program%.exe}" "$readme" || fail "README.txt does not name ${program%.exe}"
done
diff -r examples "$unpacked/$top/examples" >/dev/null || fail "examples differs from the source tree's examples/"

crlf() { perl -pe 's/\n/\r\n/'; }
# program | example tree run as Tree1.tre | standard input
# TreeShow draws the example; TreeMake makes Tree1.tre anew from the list on its standard input.
runs=("NodeCountEn|Tree1.tre|" "TreeCalc|expression.tre|" "TreeWalk|strings.tre|2" "TreeSort|strings.tre|"
  "TreeShow|strings.tre|" "TreeMake|Tree1.tre|5 3 4 10 null null 7")
for row in "${runs[@]}"; do
  IFS='|' read -r program example input <<<"$row"
  run=$unpacked/$program-$example
  mkdir -p "$run/windows" "$run/linux"
  cp "$unpacked/$top/examples/$example" "$run/windows/Tree1.tre"
  cp "$unpacked/$top/examples/$example" "$run/linux/Tree1.tre"
  windows_status=0 linux_status=0
  (cd "$run/windows" && printf '%s' "$input" | wine "../../$top/bin/$program.exe" >../windows.out 2>../windows.err) ||
    windows_status=$?
  (cd "$run/linux" && printf '%s' "$input" | "$root/build/bin/$program" >../linux.out 2>/dev/null) || linux_status=$?
  why=""
  [ "$windows_status" = "$linux_status" ] || why="status $windows_status, Linux $linux_status"
  [ -s "$run/windows.err" ] && why="standard error: $(head -c 300 "$run/windows.err")"
  crlf <"$run/linux.out" | cmp -s - "$run/windows.out" || why=${why:-"standard output differs from the Linux build's"}
  [ "$(ls "$run/windows")" = "$(ls "$run/linux")" ] || why=${why:-"leaves $(ls "$run/windows" | tr '\n' ' ')"}
  for file in "$run/linux"/*; do
    name=$(basename "$file")
    if [ "$name" = Result.txt ]; then crlf <"$file"; else cat "$file"; fi | cmp -s - "$run/windows/$name" ||
      why=${why:-"$name differs from the Linux build's"}
  done
  [ -z "$why" ] || fail "$program.exe on examples\\$example: $why"
done
# The README's own example: the expression's value.
[ "$(cat "$unpacked/TreeCalc-expression.tre/windows/Result.txt")" = 14.000000 ] ||
  fail "TreeCalc.exe on examples\\expression.tre wrote $(cat "$unpacked/TreeCalc-expression.tre/windows/Result.txt")"
echo "$zip: unpacks to $top, the folder README.txt names; $(echo "$got" | wc -l) programs as the build lists them," \
  "each named in README.txt; examples as in the source tree, ${#runs[@]} runs on them as on Linux"
echo "== Windows part took $((SECONDS - started)) s"
