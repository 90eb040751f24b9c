#!/usr/bin/env bash
# Tree1.tre is read in text mode on Windows: CR LF reads as LF and a Ctrl-Z
# byte ends the file; nothing else differs. Each row's file goes to
# TreeWalk.exe (key 1, preorder) under Wine and, after that translation, to
# the Linux build's TreeWalk; both must end alike and write the same report,
# with CR LF on Windows. A row that stands for a translation must read
# differently untranslated, so that it shows the translation at all.
# Usage: text_mode_input.sh <Windows bin> <Linux bin>; TREES_WINE names Wine.
set -uo pipefail
windows_bin=$1 linux_bin=$2
wine=${TREES_WINE:-wine}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | Tree1.tre bytes (printf escapes) | whether the translation changes what is read
cases=(
  'crlf_in_a_text_reads_as_lf|KX-3150-t1A77LFRF#00000004a\r\nb00000001c00000001d|changes'
  'crlf_ends_a_text_early|KX-3150-t1A77LF#00000005ab\r\ncd00000002xy|changes'
  'lone_cr_stays_in_a_text|KX-3150-t1A77#00000003a\rb|same'
  'ctrl_z_in_the_signature|KX-31\x1a50-t1277LFRF#000000010000000200000003|changes'
  'ctrl_z_in_the_shape_code|KX-3150-t1277L\x1aRFF#000000010000000200000003|changes'
  'ctrl_z_in_a_text|KX-3150-t1A77LF#00000003a\x1ab00000001c|changes'
)

crlf() { perl -pe 's/\n/\r\n/'; }
passed=0 failed=0
for row in "${cases[@]}"; do
  IFS='|' read -r name bytes translation <<<"$row"
  dir=$work/$name
  mkdir -p "$dir/windows" "$dir/linux" "$dir/binary"
  printf "$bytes" >"$dir/windows/Tree1.tre"
  printf "$bytes" >"$dir/binary/Tree1.tre"
  perl -0777 -pe 's/\r\n/\n/g; s/\x1a.*//s' "$dir/windows/Tree1.tre" >"$dir/linux/Tree1.tre"

  (cd "$dir/windows" && printf 1 | "$wine" "$windows_bin/TreeWalk.exe" >../windows.out 2>../windows.err)
  windows_status=$?
  (cd "$dir/linux" && printf 1 | "$linux_bin/TreeWalk" >../linux.out 2>/dev/null)
  linux_status=$?
  (cd "$dir/binary" && printf 1 | "$linux_bin/TreeWalk" >/dev/null 2>&1)

  why=""
  [ "$windows_status" = "$linux_status" ] || why="status $windows_status, Linux $linux_status"
  [ -s "$dir/windows.err" ] && why="standard error: $(cat "$dir/windows.err")"
  crlf <"$dir/linux.out" | cmp -s - "$dir/windows.out" || why="${why:-standard output differs}"
  if [ -z "$why" ]; then
    if [ ! -f "$dir/windows/Result.txt" ] || [ ! -f "$dir/linux/Result.txt" ]; then
      why="no Result.txt"
    elif ! crlf <"$dir/linux/Result.txt" | cmp -s - "$dir/windows/Result.txt"; then
      why="Result.txt: $(od -An -c "$dir/windows/Result.txt" | tr -s ' ' | head -c 200)"
    elif [ "$translation" = changes ] && cmp -s "$dir/linux/Result.txt" "$dir/binary/Result.txt"; then
      why="the row reads the same without the text-mode translation"
    fi
  fi
  if [ -z "$why" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name: $why"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
