#!/usr/bin/env bash
# Builds the release preset, makes the benchmark trees (once) and measures
# every program of the ROWS table against the floor on the same tree.
#
#   bench/run.sh
#
# Environment: BENCH_RUNS (runs per row, default 5); BENCH_BUILD_DIR (build
# directory, default the release preset's); BENCH_NO_BUILD=1 (use the
# programs already built there); BENCH_BASELINE_DIR (a second build directory,
# e.g. of an older commit, whose programs are timed on the same trees in the
# same run, one run of each in turn, so that a busy machine slows both alike);
# BENCH_ONLY (an extended regular expression: only the rows whose
# "program|tree" it matches, the program with its arguments and "after X" as
# the table shows it, and only the trees those rows need are made);
# BENCH_WARMUP (untimed runs of each build before a row is timed, default 1);
# BENCH_TREES=1 (the Trees rows too, which otherwise run only where BENCH_ONLY
# matches "Trees|tree"); BENCH_JOBS (parallel jobs of the build, default 4).
set -euo pipefail

# Trees: name|generator options. Files land in <build>/bench-data/name.tre.
TREES=(
  "random-10M|--shape random --nodes 10000000 --payload random --seed 1"
  "left-chain-10M|--shape left-chain --nodes 10000000 --payload random --seed 2"
  "random-10M-7|--shape random --nodes 10000000 --payload constant:7 --seed 1"
  "left-chain-10M-7|--shape left-chain --nodes 10000000 --payload constant:7 --seed 2"
  "expression-10M|--shape full-random --nodes 9999999 --payload expression --seed 21"
  "expression-comb-10M|--shape comb --nodes 9999999 --payload expression --seed 22"
  "left-chain-30K|--shape left-chain --nodes 30000 --payload random --seed 3"
  "random-1K|--shape random --nodes 1000 --payload random --seed 11"
  "random-10K|--shape random --nodes 10000 --payload random --seed 12"
  "random-30K|--shape random --nodes 30000 --payload random --seed 13"
  "chain-30K|--shape left-chain --nodes 30000 --payload random --seed 14"
  "texts-10K|--shape full-random --nodes 10001 --payload expression --seed 15"
  "right-chain-10M|--shape right-chain --nodes 10000000 --payload random --seed 4"
  "random-5M|--shape random --nodes 5000000 --payload random --seed 18"
  "strings-1M|--shape full-random --nodes 999999 --payload expression --seed 23"
  "strings-2M|--shape full-random --nodes 1999999 --payload expression --seed 24"
  "chain-1M|--shape left-chain --nodes 1000000 --payload random --seed 25"
  "chain-2M|--shape left-chain --nodes 2000000 --payload random --seed 26"
  "random-1M|--shape random --nodes 1000000 --payload random --seed 27"
)

# Rows: program|tree|standard input (printf %b escapes, "-" for none)|arguments
# (optional; words).
ROWS=(
  "bench_floor|random-10M|-"
  "bench_floor|left-chain-10M|-"
  "NodeCountEn|random-10M|-"
  "NodeCountEn|left-chain-10M|-"
  "NodeCountEn|right-chain-10M|-"
  "NodeCountRu|random-10M|-"
  "NodeCountHe|random-10M|-"
  "LevelSumEn|random-10M|-"
  "LevelSumEn|left-chain-10M|-"
  "LevelSumEn|right-chain-10M|-"
  "LevelSumEn|left-chain-30K|-"
  "LevelSumRu|random-10M|-"
  "LevelSumHe|random-10M|-"
  "ChainTestRu|random-10M-7|7\n"
  "ChainTestRu|left-chain-10M|7\n"
  "ChainTestRu|left-chain-10M-7|7\n"
  "ChainTestRu|right-chain-10M|7\n"
  "ChainTestHe|random-10M-7|7\n"
  "TreeWalk|random-10M|1"
  "TreeWalk|left-chain-10M|1"
  "TreeWalk|right-chain-10M|1"
  "TreeWalk|random-10M|2"
  "TreeWalk|random-10M|3"
  "PathWeight|random-10M|-"
  "PathWeight|left-chain-10M|-"
  "PathWeight|right-chain-10M|-"
  "TreeCalc|expression-10M|-"
  "TreeCalc|expression-comb-10M|-"
  "TreeGen|left-chain-30K|-"
  "TreeHeight|random-10M|-"
  "TreeHeight|left-chain-10M|-"
  "TreeHeight|right-chain-10M|-"
  "TreeSort|random-30K|-"
  "TreeSort|chain-30K|-"
  "TreeSort|texts-10K|-"
  "TreeSort|random-5M|-"
  "TreeSort|random-10M|-"
  "TreeSort|strings-1M|-"
  "TreeSort|strings-2M|-"
  "TreeSort|chain-1M|-"
  "TreeSort|chain-2M|-"
  "TreeSort|left-chain-10M|-"
  "TreeSort|right-chain-10M|-"
  "TreeShow|random-10M|-|"
  "TreeShow|random-10M|-|--width 99999999"
  "TreeShow|random-10M|-|--list"
  "TreeShow|random-10M|-|--dot"
  "TreeShow|random-10M|-|--check"
  "TreeShow|random-10M|-|--paths"
  "TreeShow|left-chain-10M|-|"
  "TreeShow|left-chain-10M|-|--width 99999999"
  "TreeShow|left-chain-10M|-|--list"
  "TreeShow|left-chain-10M|-|--dot"
  "TreeShow|left-chain-10M|-|--check"
  "TreeShow|random-10M|-|--stats"
  "TreeShow|left-chain-10M|-|--stats"
  "TreeShow|right-chain-10M|-|--stats"
  "TreeShow|chain-1M|-|"
  "TreeShow|random-1M|-|"
  "TreeShow|random-10M|-|--explain --order pre -o list.txt|PathWeight"
  "TreeShow|random-10M|-|--explain -o drawing.txt|PathWeight"
  "TreeShow|random-10M|-|--explain --order pre -o list.txt|LevelSumRu"
  "TreeShow|random-10M|-|--explain --order pre -o list.txt|NodeCountHe"
  "TreeShow|random-10M|-|--explain --order pre -o list.txt|TreeWalk|2"
  "TreeShow|random-10M-7|-|--explain --order pre -o list.txt|ChainTestRu|7\n"
  "TreeShow|random-10M|-|--explain --order pre -o list.txt|TreeHeight"
  "TreeShow|random-10M|-|--explain --order pre -o list.txt|TreeSort"
  "TreeShow|expression-10M|-|--explain --order pre -o list.txt|TreeCalc"
  "TreeShow|left-chain-10M|-|--explain --order pre -o list.txt|PathWeight"
  "TreeShow|left-chain-10M|-|--explain --order pre -o list.txt|LevelSumEn"
  "TreeShow|random-1M|-|--svg -o picture.svg"
  "TreeShow|chain-1M|-|--svg -o picture.svg"
  "TreeShow|random-10M|-|--svg -o picture.svg"
  "TreeShow|left-chain-10M|-|--svg -o picture.svg"
  "TreeShow|right-chain-10M|-|--svg -o picture.svg"
)

# Rows of the editor Trees, which bench_drive_terminal runs on a terminal (see
# the end): tree|label|keys (printf %b, each word times *N)|how many keys|how
# many of them are typed one at a time, each after the screen it brings, and
# the bytes of each (N:BYTES).
TREES_ROWS=(
  "chain-1M|q alone|-|0|0:1"
  "chain-1M|Down to the bottom, typed ahead|\e[B*999999|999999|0:1"
  "chain-1M|Down, each screen drawn|\e[B*5000|5000|5000:3"
  "chain-1M|cut all, undo, each drawn|d u|2|2:1"
  "chain-1M|End and g, each drawn|Gg*500|1000|1000:1"
  "chain-1M|PgDn, each drawn|\e[6~*2000|2000|2000:4"
  "chain-1M|x and undo at the root, drawn|xu*5|10|10:1"
  "random-1M|q alone|-|0|0:1"
  "random-1M|Right along a level, each drawn|\e[B*12 \e[C*2000|2012|2012:3"
  "random-1M|Left and Right, each drawn|\e[B*16 \e[C\e[D*1000|2016|2016:3"
  "random-1M|cut all, undo, each drawn|d u|2|2:1"
  "random-1M|Space, each drawn|\x20*5000|5000|5000:1"
  "random-1M|find a missing number, n again|/-1\r n*20|24|24:1"
  "random-10K|Left and Right, each drawn|\e[B*10 \e[C\e[D*1000|2010|2010:3"
  "chain-30K|Down, each screen drawn|\e[B*5000|5000|5000:3"
)

# Whether BENCH_ONLY lets the row "program|tree" run; the Trees rows run
# only when asked for, by BENCH_TREES=1 or by a BENCH_ONLY that matches them.
selected() { [[ -z ${BENCH_ONLY:-} || "$1|$2" =~ $BENCH_ONLY ]]; }
# The row's program as the table shows it, with its arguments and the
# program run before it: "TreeShow --explain --order pre -o list.txt after TreeWalk".
row_label() { echo "$1${2:+ $2}${3:+ after $3}"; }
trees_row_selected() { [[ -n ${BENCH_TREES:-} || -n ${BENCH_ONLY:-} ]] && selected Trees "$1"; }

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${BENCH_BUILD_DIR:-$root/build}
runs=${BENCH_RUNS:-5}
bench_tools=(bench_make_tree bench_floor bench_measure bench_drive_terminal)

jobs=${BENCH_JOBS:-4}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: BENCH_JOBS must be a whole number above 0, not \"$jobs\"" >&2; exit 1; }
build_all() {
  if [[ -n ${BENCH_BUILD_DIR:-} ]]; then
    cmake --preset release -B "$build" && cmake --build "$build" -j "$jobs"
  else
    cmake --preset release && cmake --build --preset release -j "$jobs"
  fi
}

if [[ -z ${BENCH_NO_BUILD:-} ]]; then
  # A program that does not build yet shows as missing; only the bench's
  # own tools are required.
  if ! build_all; then
    echo "run.sh: the full build failed; building the bench tools alone" >&2
    cmake --build "$build" -j "$jobs" --target "${bench_tools[@]}"
  fi
fi

bin=$build/bin              # the programs
bench_bin=$build/bench/bin  # the bench's own tools
for tool in "${bench_tools[@]}"; do
  [[ -x $bench_bin/$tool ]] || { echo "run.sh: $bench_bin/$tool is missing" >&2; exit 1; }
done

# Where a row's program is in the build <dir>: the bench's own tools in
# bench/bin (bin in builds from before they moved there), the suite's in bin.
program_path() {
  local dir=$1 program=$2
  if [[ $program == bench_* && -x $dir/bench/bin/$program ]]; then echo "$dir/bench/bin/$program"; else echo "$dir/bin/$program"; fi
}

data=$build/bench-data
scratch=$build/bench-scratch
mkdir -p "$data" "$scratch"

# Only the trees of the rows that run are made.
declare -A tree_wanted
for row in "${ROWS[@]}"; do
  IFS='|' read -r program tree _ arguments first _ <<< "$row"
  selected "$(row_label "$program" "$arguments" "$first")" "$tree" && tree_wanted[$tree]=1
done
for row in "${TREES_ROWS[@]}"; do
  tree=${row%%|*}
  trees_row_selected "$tree" && tree_wanted[$tree]=1
done

declare -A tree_nodes
for tree in "${TREES[@]}"; do
  name=${tree%%|*}
  options=${tree#*|}
  [[ $options =~ --nodes[[:space:]]+([0-9]+) ]] || { echo "run.sh: tree $name has no --nodes" >&2; exit 1; }
  tree_nodes[$name]=${BASH_REMATCH[1]}
  [[ -n ${tree_wanted[$name]:-} ]] || continue
  # Regenerate only when the file is absent or was made with other options.
  if [[ ! -f $data/$name.tre || "$(cat "$data/$name.options" 2>/dev/null)" != "$options" ]]; then
    echo "run.sh: generating $name" >&2
    # shellcheck disable=SC2086  # the options are words
    "$bench_bin/bench_make_tree" $options --out "$data/$name.tre.part"
    mv "$data/$name.tre.part" "$data/$name.tre"
    printf '%s' "$options" > "$data/$name.options"
  fi
done

baseline=${BENCH_BASELINE_DIR:-}
if [[ -n $baseline && ! -x $(program_path "$baseline" bench_floor) ]]; then
  echo "run.sh: $baseline/bin holds no build" >&2
  exit 1
fi

field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<< "$2"; }

# One line as bench_measure prints it from the lines of single runs: the
# median and least time, the median processor time, the largest peak, the
# status they share.
combine() {
  local lines times cpus n median cpu rss status
  lines=$(cat)
  cpus=$(sed -n 's/.*cpu_s=\([^ ]*\).*/\1/p' <<< "$lines" | sort -g)
  cpu=$(awk '{ t[NR] = $1 } END { printf "%.6f", NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }' <<< "$cpus")
  times=$(sed -n 's/.*median_s=\([^ ]*\).*/\1/p' <<< "$lines" | sort -g)
  n=$(wc -l <<< "$times")
  median=$(awk -v n="$n" '{ t[NR] = $1 } END { printf "%.6f", n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2 }' <<< "$times")
  rss=$(sed -n 's/.*max_rss_kb=\([^ ]*\).*/\1/p' <<< "$lines" | sort -n | tail -n 1)
  status=$(sed -n 's/.*status=\([^ ]*\).*/\1/p' <<< "$lines" | sort -u)
  [[ $(wc -l <<< "$status") -eq 1 ]] || status=mixed
  echo "median_s=$median min_s=$(head -n 1 <<< "$times") cpu_s=$cpu max_rss_kb=$rss status=$status runs=$n"
}

declare -A measured written
# The size of the file a row's arguments name after -o (empty when they
# name none), as the build that ran last left it in DIR.
written_size() {
  local dir=$1 arguments=$2
  [[ " $arguments " =~ \ -o\ ([^ ]+)\  ]] || return 0
  stat -c %s "$dir/${BASH_REMATCH[1]}" 2>/dev/null || true
}
# measure PROGRAM TREE STDIN [ARGUMENTS]: sets measured[PROGRAM|TREE|STDIN|ARGUMENTS]
# (and, with a baseline, measured[base:PROGRAM|TREE|STDIN|ARGUMENTS]) to
# bench_measure's line. Rows that differ only in their standard input (a
# menu's keys) are measured each on its own.
measure() {
  local program=$1 tree=$2 input=$3 arguments=${4:-} first=${5:-} first_input=${6:-} key="$1|$2|$3|${4:-}|${5:-}"
  [[ -n ${measured[$key]:-} ]] && return 0
  local dir=$scratch/$program-$tree${arguments//[^a-z0-9]/_}${first:+-after-$first}
  rm -rf "$dir"
  mkdir -p "$dir"
  ln -s "$data/$tree.tre" "$dir/Tree1.tre"
  # A row that explains an answer has the program that gives it run first,
  # once, untimed (TreeShow --explain after PathWeight).
  if [[ -n $first ]]; then
    printf '%b' "$first_input" > "$dir/first-stdin.bin"
    (cd "$dir" && "$(program_path "$build" "$first")" < first-stdin.bin > /dev/null) || true
  fi
  local stdin=/dev/null
  if [[ $input != "-" ]]; then
    stdin=$dir/stdin.bin
    printf '%b' "$input" > "$stdin"
  fi
  # Untimed runs first: on a virtual machine whose host backs memory lazily,
  # the first runs after a pause pay for memory the host hands out again.
  local warm build_dir
  for ((warm = 0; warm < ${BENCH_WARMUP:-1}; ++warm)); do
    for build_dir in "$build" ${baseline:+"$baseline"}; do
      [[ -x $(program_path "$build_dir" "$program") ]] || continue
      # shellcheck disable=SC2086  # the arguments are words
      "$bench_bin/bench_measure" --runs 1 --dir "$dir" --stdin "$stdin" -- "$(program_path "$build_dir" "$program")" $arguments >/dev/null || true
    done
  done
  if [[ -z $baseline || ! -x $(program_path "$baseline" "$program") ]]; then
    [[ -n $baseline ]] && measured["base:$key"]="failed"
    # shellcheck disable=SC2086  # the arguments are words
    if ! measured[$key]=$("$bench_bin/bench_measure" --runs "$runs" --dir "$dir" --stdin "$stdin" -- "$(program_path "$build" "$program")" $arguments); then
      measured[$key]="failed"
    fi
    written[$key]=$(written_size "$dir" "$arguments")
    return 0
  fi
  local new_lines="" base_lines="" line i
  for ((i = 0; i < runs; ++i)); do
    # shellcheck disable=SC2086  # the arguments are words
    line=$("$bench_bin/bench_measure" --runs 1 --dir "$dir" --stdin "$stdin" -- "$(program_path "$build" "$program")" $arguments) ||
      { measured[$key]="failed"; measured["base:$key"]="failed"; return 0; }
    new_lines+=$line$'\n'
    written[$key]=$(written_size "$dir" "$arguments")
    # shellcheck disable=SC2086  # the arguments are words
    line=$("$bench_bin/bench_measure" --runs 1 --dir "$dir" --stdin "$stdin" -- "$(program_path "$baseline" "$program")" $arguments) ||
      { base_lines=""; break; }
    base_lines+=$line$'\n'
    written["base:$key"]=$(written_size "$dir" "$arguments")
  done
  measured[$key]=$(printf '%s' "$new_lines" | combine)
  measured["base:$key"]=failed
  [[ -n $base_lines ]] && measured["base:$key"]=$(printf '%s' "$base_lines" | combine)
  return 0
}

if [[ -n $baseline ]]; then
  printf '%-26s %-16s %9s %8s %8s %8s %11s %9s %-6s %9s %9s %8s %8s %8s %11s\n' program tree median_s cpu_s x_floor x_count \
    bytes/node peak_MB status base_s base_cpu x_fl_bas x_base x_b_cpu base_B/node
else
  printf '%-26s %-16s %9s %8s %8s %8s %11s %9s %s\n' program tree median_s cpu_s x_floor x_count bytes/node peak_MB status
fi
# Rows that share program, tree and arguments show their standard input too.
declare -A row_count
for row in "${ROWS[@]}"; do
  IFS='|' read -r program tree input arguments first _ <<< "$row"
  row_count["$program|$tree|$arguments|$first"]=$((${row_count["$program|$tree|$arguments|$first"]:-0} + 1))
done
for row in "${ROWS[@]}"; do
  IFS='|' read -r program tree input arguments first first_input <<< "$row"
  selected "$(row_label "$program" "$arguments" "$first")" "$tree" || continue
  shown_input=""
  [[ ${row_count["$program|$tree|$arguments|$first"]} -gt 1 ]] && shown_input=" <$input"
  if [[ -z ${tree_nodes[$tree]:-} ]]; then
    printf '%-16s %-16s (no such tree in TREES)\n' "$program" "$tree"
    continue
  fi
  if [[ ! -x $(program_path "$build" "$program") ]]; then
    printf '%-16s %-16s (not built: %s missing)\n' "$program" "$tree" "$(program_path "$build" "$program")"
    continue
  fi
  measure bench_floor "$tree" -
  [[ -x $bin/NodeCountEn ]] && measure NodeCountEn "$tree" -
  measure "$program" "$tree" "$input" "$arguments" "$first" "$first_input"
  program_key="$program|$tree|$input|$arguments|$first"
  line=${measured[$program_key]}
  [[ -n $arguments ]] && program="$program $arguments"
  [[ -n $first ]] && program="$program after $first"
  program+=$shown_input
  if [[ $line == failed ]]; then
    printf '%-16s %-16s (bench_measure could not run it)\n' "$program" "$tree"
    continue
  fi
  floor_s=$(field median_s "${measured["bench_floor|$tree|-||"]}")
  median_s=$(field median_s "$line")
  count_s=$(field median_s "${measured["NodeCountEn|$tree|-||"]:-}")
  rss_kb=$(field max_rss_kb "$line")
  if [[ -n $baseline ]]; then
    base=${measured["base:$program_key"]:-failed}
    base_s=0 base_cpu=0 base_kb=0
    if [[ $base != failed ]]; then
      base_s=$(field median_s "$base") base_cpu=$(field cpu_s "$base") base_kb=$(field max_rss_kb "$base")
    fi
    awk -v p="$program" -v t="$tree" -v m="$median_s" -v u="$(field cpu_s "$line")" -v f="$floor_s" -v kb="$rss_kb" \
        -v c="${count_s:-0}" -v n="${tree_nodes[$tree]}" -v s="$(field status "$line")" -v b="$base_s" -v bu="$base_cpu" \
        -v bkb="$base_kb" \
        'BEGIN { printf "%-26s %-16s %9.4f %8.4f %8.1f %8.2f %11.1f %9.1f %-6s %9.4f %9.4f %8.1f %8.2f %8.2f %11.1f\n", p, t, m, u,
                 (f > 0 ? m / f : 0), (c > 0 ? m / c : 0), kb * 1024 / n, kb / 1024, s, b, bu, (f > 0 ? b / f : 0),
                 (b > 0 ? m / b : 0), (bu > 0 ? u / bu : 0), bkb * 1024 / n }'
    continue
  fi
  awk -v p="$program" -v t="$tree" -v m="$median_s" -v u="$(field cpu_s "$line")" -v f="$floor_s" -v kb="$rss_kb" \
      -v c="${count_s:-0}" -v n="${tree_nodes[$tree]}" -v s="$(field status "$line")" \
      'BEGIN { printf "%-26s %-16s %9.4f %8.4f %8.1f %8.2f %11.1f %9.1f %s\n", p, t, m, u, (f > 0 ? m / f : 0), (c > 0 ? m / c : 0),
               kb * 1024 / n, kb / 1024, s }'
done

# What the rows that write a file (-o FILE) wrote, a node of the tree: the
# build's (out_B/node) and, with a baseline, the baseline's.
printed_written=false
for row in "${ROWS[@]}"; do
  IFS='|' read -r program tree input arguments <<< "$row"
  key="$program|$tree|$input|$arguments"
  [[ -n ${written[$key]:-} ]] || continue
  if ! $printed_written; then
    printf '\n%-36s %-16s %11s %11s %15s\n' program tree out_MB out_B/node base_out_B/node
    printed_written=true
  fi
  awk -v p="$program $arguments" -v t="$tree" -v b="${written[$key]}" -v bb="${written["base:$key"]:-0}" -v n="${tree_nodes[$tree]}" \
    'BEGIN { printf "%-36s %-16s %11.1f %11.1f %15s\n", p, t, b / 1048576, b / n, (bb > 0 ? sprintf("%.1f", bb / n) : "-") }'
done

# Trees wants a terminal: bench_drive_terminal gives it one, waits for its
# first screen (open_s: from the start to that screen) and then types the
# row's keys and a final q (keys_s: from the screen to the end;
# per_key_us: keys_s over the number of keys).
trees_rows=()
for row in "${TREES_ROWS[@]}"; do
  trees_row_selected "${row%%|*}" && trees_rows+=("$row")
done
if [[ ${#trees_rows[@]} -eq 0 ]]; then
  echo "(Trees rows not asked for: BENCH_TREES=1, or a BENCH_ONLY that matches \"Trees|tree\")"
  exit 0
fi
if [[ ! -x $bin/Trees || ! -x $bench_bin/bench_drive_terminal ]]; then
  echo "(Trees rows skipped: $bin/Trees or $bench_bin/bench_drive_terminal missing)"
  exit 0
fi
median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
printf '\n%-16s %-32s %8s %8s %12s\n' tree "Trees keys" open_s keys_s per_key_us
for row in "${trees_rows[@]}"; do
  IFS='|' read -r tree label keys count paced <<< "$row"
  dir=$scratch/Trees-$tree
  rm -rf "$dir"
  mkdir -p "$dir"
  keyfile=$dir/keys.bin
  : > "$keyfile"
  if [[ $keys != "-" ]]; then
    read -r -a words <<< "$keys"
    for word in "${words[@]}"; do
      key=${word%%\**}
      times=1
      [[ $word == *\** ]] && times=${word##*\*}
      bytes=$(printf '%b' "$key")
      awk -v n="$times" -v k="$bytes" 'BEGIN { for (i = 0; i < n; i++) printf "%s", k }' >> "$keyfile"
    done
  fi
  printf 'qn' >> "$keyfile"  # quit; n where a change asks about saving
  opens=() times=()
  for ((i = 0; i < runs; i++)); do
    cp "$data/$tree.tre" "$dir/Tree1.tre"
    line=$("$bench_bin/bench_drive_terminal" --dir "$dir" --keys "$keyfile" --ready "? lists the keys" \
      --paced "$paced" -- "$bin/Trees")
    opens+=("$(field open_s "$line")")
    times+=("$(field keys_s "$line")")
  done
  open_s=$(printf '%s\n' "${opens[@]}" | median)
  keys_s=$(printf '%s\n' "${times[@]}" | median)
  per_key=$(awk -v k="$keys_s" -v n="$count" 'BEGIN { if (n > 0) printf "%.2f", k * 1e6 / n; else print "-" }')
  printf '%-16s %-32s %8s %8s %12s\n' "$tree" "$label" "$open_s" "$keys_s" "$per_key"
done
