#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in a build directory of their own and runs them
# on their seed corpora, sharing a bounded time: the tree file reader and the
# programs' computations half of it, TreeMake's notation, TreeShow's --check
# and TreeShow's views a third of the rest each. Any finding ends the script
# with a failure and leaves the input that caused it in the build directory
# (findings/<target>-...).
#
# The reader's target writes its trees in a scratch directory of its own,
# which it removes at its end; it is made inside one the script gives
# (TMPDIR), which must be empty afterwards. Corpus paths are given relative
# to the top of the tree, as the targets must take them.
#
# Environment: FUZZ_SECONDS (total running time, default 60), FUZZ_BUILD_DIR
# (default build-fuzz), TREES_JOBS (parallel build jobs, default all cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${TREES_JOBS:-$(nproc 2>/dev/null || echo 2)}

command -v clang++ >/dev/null 2>&1 || { echo "fuzz.sh: clang++ is needed" >&2; exit 1; }

# libFuzzer comes with the compiler's runtime package (libclang-rt-<major>-dev).
probe=$(mktemp -d)
scratch=""
trap 'rm -rf "$probe" ${scratch:+"$scratch"}' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  major=$(clang++ -dumpversion | cut -d. -f1)
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "fuzz.sh: installing libclang-rt-$major-dev for libFuzzer"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "libclang-rt-$major-dev"
fi

cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$jobs"

# New inputs go to each target's working corpus; the seeds stay as they
# are. In memory where the system offers it: every input of the reader's
# target saves three trees.
mkdir -p "$build/findings"
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$shm/tree-fuzz-run-XXXXXX")
fuzz() {  # target, seconds, seed directories...
  local target=$1 time=$2
  shift 2
  echo "== $target for ${time} s"
  mkdir -p "$build/corpus-$target"
  TMPDIR=$scratch "$build/$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$build/corpus-$target" "$@"
}
# The reader's target has half the time; the others share the rest.
reader=$((seconds / 2 > 0 ? seconds / 2 : 1))
share=$(((seconds - reader) / 3 > 0 ? (seconds - reader) / 3 : 1))
fuzz tree_fuzz "$reader" tests/fuzz/corpus
fuzz notation_fuzz "$share" tests/fuzz/corpus-notation
fuzz check_fuzz "$share" tests/fuzz/corpus
fuzz show_fuzz "$share" tests/fuzz/corpus-show tests/fuzz/corpus
left=$(ls -A "$scratch")
[ -z "$left" ] || { echo "fuzz.sh: a fuzz target left behind: $left" >&2; exit 1; }
