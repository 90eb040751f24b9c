#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests. Under a heavy parallel load
# Wine now and then ends a run at once, with a failing status and nothing on
# either stream, before the program has started; such a run is tried once
# more. A program that really ends that way does so again, and its test fails
# as it should. Usage: wine-run.sh WINE PROGRAM [ARGUMENTS...]
set -u
wine=$1
shift
out=$(mktemp) && err=$(mktemp) || exit 125
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  "$wine" "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" = 0 ] || [ -s "$out" ] || [ -s "$err" ]; then break; fi
done
cat "$out"
cat "$err" >&2
exit "$status"
