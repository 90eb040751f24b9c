#!/usr/bin/env bash
# Builds the tree file fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in a build directory of its own and runs it on
# the seed corpus for a bounded time. Any finding ends the script with a
# failure and leaves the input that caused it in the build directory.
#
# Environment: FUZZ_SECONDS (total running time, default 60), FUZZ_BUILD_DIR
# (default build-fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$(realpath -m "${FUZZ_BUILD_DIR:-$root/build-fuzz}")  # absolute: the target changes its directory
seconds=${FUZZ_SECONDS:-60}

command -v clang++ >/dev/null 2>&1 || { echo "fuzz.sh: clang++ is needed" >&2; exit 1; }

# libFuzzer comes with the compiler's runtime package (libclang-rt-<major>-dev).
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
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
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"

# New inputs go to the working corpus; the seeds stay as they are.
mkdir -p "$build/corpus" "$build/findings"
"$build/tree_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$build/findings/" "$build/corpus" "$root/tests/fuzz/corpus"
