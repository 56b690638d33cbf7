#!/usr/bin/env bash
# Whole-program benchmark: plotimport (process start to exit, `plotimport FILE -o OUT.svg`) against hp2xx
# (`hp2xx -q -t -m svg`) on six generated plot files, each pair run side by side, then the interpreter,
# import and model benchmarks.
#
#   bench/plotimport_whole_program.sh [BUILD_DIR [RUNS]]
#
# BUILD_DIR defaults to build (the Release build of the README), RUNS (runs of each program on each file) to 5.
# VK_BENCH_SKIP_MICRO=1 leaves out the Google Benchmark programs.
#
# Files: 10 MB of polylines (pen-up move, then the other 49 points of the run with the pen down, as PU/PD
# pairs or as PA after PD), 100 MB of the same, 10 MB of arcs and circles (AA, AR, CI, AT), 10 MB of
# polyline-encoded runs of 50 points (PE, the first point a pen-up absolute move), and 10 MB of paths of two
# points (a pen-up move and one pen-down move close by, as cut files made of dots and short strokes hold
# them), which weighs the cost of a path rather than of a point, and 10 MB of runs of 33 points each after a
# pen choice, which weighs the cost of short runs of moves between other commands. Every coordinate lies
# within 0..40000 plotter units.
#
# Reported for each file: the median wall time of both programs, their ratio, plotimport's peak resident
# memory (the largest of its runs) and that per input byte; for the 100 MB file also the slowest of the runs
# against their median. Targets: plotimport at least 10 times as fast as hp2xx on every file; peak memory at
# most 3 bytes per input byte plus 20 MB for the polyline files, 8 for PE, 20 for arcs and circles; the
# slowest 100 MB run within 20 % of the median; the files of short paths and of short runs are measured
# without a target. The exit status is 1 when a target is missed.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-5}
plotimport=$build/tools/plotimport
[ -x "$plotimport" ] || { echo "no $plotimport: build the project first (see README.md)" >&2; exit 2; }
command -v hp2xx >/dev/null || { echo "hp2xx is not installed (Debian package hp2xx)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed (scripts/install-deps bench)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# generate KIND BYTES FILE
generate() {
  LC_ALL=C awk -v kind="$1" -v target="$2" '
  function r(n) { return int(rand() * n) }
  function pe(n,   v, s, d) {   # one PE number, 8-bit mode: base-64 digits, the last one from 191
    v = n < 0 ? -2 * n + 1 : 2 * n; s = ""
    while (v >= 64) { d = v % 64; s = s sprintf("%c", 63 + d); v = int(v / 64) }
    return s sprintf("%c", 191 + v)
  }
  BEGIN {
    srand(20240601); printf "IN;"; bytes = 3; run = 0
    while (bytes < target) {
      if (kind == "polylines") {
        line = sprintf(run++ % 2 ? "PU;PA%d,%d;PD;PA" : "PU%d,%d;PD", r(40000), r(40000))
        for (i = 1; i < 50; i++) line = line sprintf(i > 1 ? ",%d,%d" : "%d,%d", r(40000), r(40000))
        line = line ";\n"
      } else if (kind == "arcs") {
        x = r(40000); y = r(40000); line = sprintf("PU;PA%d,%d;PD;", x, y); k = r(4)
        if (k == 0) line = line sprintf("AA%d,%d,%d;", r(40000), r(40000), r(720) - 360)
        else if (k == 1) line = line sprintf("AR%d,%d,%d;PA%d,%d;", r(2000) - 1000, r(2000) - 1000, r(360), x, y)
        else if (k == 2) line = line sprintf("PU;CI%d;", r(5000) + 1)
        else {   # three points of a circle of radius 200 to 5000 units through the pen position
          rad = 200 + r(4800); a = rand() * 6.2831853; b = a + 0.5 + rand() * 2.5; c = b + 0.5 + rand() * 2.5
          cx = x - rad * cos(a); cy = y - rad * sin(a)
          line = line sprintf("AT%d,%d,%d,%d;", cx + rad * cos(b), cy + rad * sin(b), cx + rad * cos(c), cy + rad * sin(c))
        }
        line = line "\n"
      } else if (kind == "pens") {   # a pen choice before every run of 33 points: short runs of moves
        line = sprintf("SP%d;PU;PA%d,%d;PD", 1 + r(3), r(40000), r(40000))
        for (i = 1; i <= 33; i++) line = line sprintf(i > 1 ? ",%d,%d" : "%d,%d", r(40000), r(40000))
        line = line ";\n"
      } else if (kind == "dots") {   # a pen-up move, then a pen-down move to a point near it: a path of two points
        x = r(40000); y = r(40000)
        line = sprintf("PU;PA%d,%d;PD;PA%d,%d;", x, y, x + r(60), y + r(60))
        if (++run % 8 == 0) line = line "\n"
      } else {
        line = "PE<=" pe(r(40000)) pe(r(40000))
        for (i = 1; i < 50; i++) line = line pe(r(801) - 400) pe(r(801) - 400)
        line = line ";\n"
      }
      printf "%s", line; bytes += length(line)
    }
    printf "PU;\n"
  }' > "$3"
}

# One timed run: prints "SECONDS PEAK_KB". The wall time is read from the clock in nanoseconds around the run:
# /usr/bin/time gives it in hundredths of a second only, too coarse for runs of a few hundredths, where one step
# moves a ratio by a tenth or more. Both programs are timed the same way, /usr/bin/time's own start included.
timed() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v kb="$(cat "$work/time")" 'BEGIN { printf "%.4f %s\n", ns / 1e9, kb }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

failed=0
printf '%-14s %11s %10s %10s %7s %6s %8s %7s %7s %6s\n' file bytes plotimport hp2xx ratio speed peak_MB B/byte limit memory
for entry in "polylines10 polylines 10 3" "polylines100 polylines 100 3" "arcs10 arcs 10 20" "pe10 pe 10 8" "dots10 dots 10 -" "pens10 pens 10 -"; do
  set -- $entry
  name=$1 kind=$2 megabytes=$3 perbyte=$4
  input=$work/$name.plt
  generate "$kind" $((megabytes * 1000 * 1000)) "$input"
  bytes=$(stat -c %s "$input")
  : > "$work/ours" ; : > "$work/theirs"
  for _ in $(seq "$runs"); do   # paired: one run of each program in turn, so that both meet the same load
    timed "$plotimport" -o "$work/ours.svg" "$input" >> "$work/ours"
    timed hp2xx -q -t -m svg -f "$work/theirs.svg" "$input" >> "$work/theirs"
  done
  ours=$(cut -d' ' -f1 "$work/ours" | median)
  theirs=$(cut -d' ' -f1 "$work/theirs" | median)
  peak=$(cut -d' ' -f2 "$work/ours" | sort -g | tail -1)
  line=$(awk -v n="$name" -v b="$bytes" -v o="$ours" -v t="$theirs" -v p="$peak" -v l="$perbyte" 'BEGIN {
    ratio = t / (o > 0 ? o : 0.001); mb = p * 1024 / 1e6; per = p * 1024 / b
    if (l == "-") {   # measured without a target
      printf "%-14s %11d %9.3fs %9.3fs %6.1fx %6s %8.1f %7.2f %7s %6s", n, b, o, t, ratio, "-", mb, per, "-", "-"
      exit
    }
    fast = ratio >= 10; small = p * 1024 <= l * b + 20e6
    printf "%-14s %11d %9.3fs %9.3fs %6.1fx %6s %8.1f %7.2f %7s %6s", n, b, o, t, ratio, fast ? "ok" : "MISSED", mb, per, l "+20MB", small ? "ok" : "MISSED"
  }')
  echo "$line"
  case $line in *MISSED*) failed=1 ;; esac
  if [ "$name" = polylines100 ]; then
    slowest=$(cut -d' ' -f1 "$work/ours" | sort -g | tail -1)
    spread=$(awk -v s="$slowest" -v m="$ours" 'BEGIN { d = s / m - 1; printf "100 MB spread: slowest of %s runs %.3f s, median %.3f s, %+.0f %% %s", "'"$runs"'", s, m, d * 100, d <= 0.2 ? "ok" : "MISSED" }')
    spreadline=$spread
  fi
  rm -f "$input" "$work/ours.svg" "$work/theirs.svg"
done
echo "$spreadline"
case $spreadline in *MISSED*) failed=1 ;; esac

if [ "${VK_BENCH_SKIP_MICRO:-0}" != 1 ]; then
  for b in interpreter_bench import_bench model_bench; do
    if [ -x "$build/bench/$b" ]; then
      echo "== $b"
      "$build/bench/$b" --benchmark_counters_tabular=true
    else
      echo "== $b: not built (configure with the benchmarks on)"
    fi
  done
fi
exit $failed
