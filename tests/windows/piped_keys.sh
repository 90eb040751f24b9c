#!/usr/bin/env bash
# A key from a pipe is the byte as it is on Windows too: the missing-input
# wait of NodeCountEn.exe ends with that byte's value as its status, also for
# the bytes that a text-mode read would change (CR before LF, Ctrl-Z).
# Usage: piped_keys.sh <folder of the .exe programs>; TREES_WINE names Wine.
set -uo pipefail
bin=$1
wine=${TREES_WINE:-wine}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# bytes (printf escapes) | status expected
cases=(
  'q|113'
  '\r\n|13'
  '\r|13'
  '\x1a|26'
  '\x1aq|26'
  '\xff|255'
)
passed=0 failed=0
for row in "${cases[@]}"; do
  bytes=${row%|*} want=${row##*|}
  printf "$bytes" | "$wine" "$bin/NodeCountEn.exe" >/dev/null 2>stderr.txt
  got=$?
  if [ "$got" = "$want" ] && [ ! -s stderr.txt ] && [ "$(ls)" = stderr.txt ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: key bytes '$bytes': status $got, want $want; directory: $(ls | tr '\n' ' '); standard error: $(cat stderr.txt)"
  fi
  rm -f stderr.txt
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
