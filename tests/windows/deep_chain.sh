#!/usr/bin/env bash
# A chain of <nodes> nodes, all left or all right children, through one
# program under Wine, where the main thread's stack is 2 MB (the MinGW-w64
# linker's default; 8 MB on Linux). The run must end with status 0 and nothing
# on standard error, and print and leave what the Linux build of the same
# program does for the same file (with CR LF on standard output and in
# Result.txt).
# Usage: deep_chain.sh <Windows bin> <Linux bin> <program> left|right <nodes> [<standard input>]
set -euo pipefail
windows_bin=$1 linux_bin=$2 program=$3 shape=$4 nodes=$5 input=${6:-}
wine=${TREES_WINE:-wine}
case $shape in left) letter=L ;; right) letter=R ;; *) echo "shape: left or right" >&2; exit 2 ;; esac
for exe in "$windows_bin/$program.exe" "$linux_bin/$program"; do
  [ -x "$exe" ] || { echo "missing: $exe" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/windows" "$work/linux"

# Shape code: a letter per child, an F closing each child, # for the root;
# then one payload record a node, values counting down from the node count.
{
  printf 'KX-3150-t1277'
  head -c $((nodes - 1)) /dev/zero | tr '\0' "$letter"
  head -c $((nodes - 1)) /dev/zero | tr '\0' F
  printf '#'
  awk -v n="$nodes" 'BEGIN { for (i = n; i > 0; i--) printf "%08X", i }'
} >"$work/Tree1.tre"
cp "$work/Tree1.tre" "$work/windows/"
cp "$work/Tree1.tre" "$work/linux/"

status=0
(cd "$work/windows" && printf '%s' "$input" | "$wine" "$windows_bin/$program.exe" >../windows.out 2>../windows.err) || status=$?
(cd "$work/linux" && printf '%s' "$input" | "$linux_bin/$program" >../linux.out 2>../linux.err) || true

fail() { echo "FAILED: $program, $nodes-node $shape chain: $*"; exit 1; }
[ "$status" -eq 0 ] || fail "status $status; standard output: $(head -c 300 "$work/windows.out")"
[ ! -s "$work/windows.err" ] || fail "standard error: $(head -c 300 "$work/windows.err")"
perl -pe 's/\n/\r\n/' "$work/linux.out" | cmp -s - "$work/windows.out" || fail "standard output differs from the Linux build's"
[ "$(ls "$work/windows")" = "$(ls "$work/linux")" ] || fail "files left: $(ls "$work/windows" | tr '\n' ' ')"
for file in "$work/linux"/*; do
  name=$(basename "$file")
  if [ "$name" = Result.txt ]; then
    perl -pe 's/\n/\r\n/' "$file" >"$work/expected"  # a report's line ends on Windows
  else
    cp "$file" "$work/expected"
  fi
  cmp -s "$work/windows/$name" "$work/expected" || fail "$name differs from the Linux build's"
done
echo "$program: $nodes-node $shape chain: 1 passed, 0 failed"
