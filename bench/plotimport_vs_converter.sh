#!/usr/bin/env bash
# Speed comparison: imports a generated 100 MB HP-GL polyline file to SVG with plotimport and converts the
# same file to SVG with hp2xx, and prints both times and their ratio. plotimport must be at least 5 times
# faster.
#
#   bench/plotimport_vs_converter.sh [BUILD_DIR [MEGABYTES]]
#
# BUILD_DIR defaults to build (the Release build of the README), MEGABYTES to 100.
#
# The file is a random walk of pen-down polylines of 500 points each, every coordinate within 0..40000
# plotter units (0..1000 mm at the default step), as a cutting job of many small shapes looks.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
plotimport=$build/tools/plotimport
[ -x "$plotimport" ] || { echo "no $plotimport: build the project first (see README.md)" >&2; exit 2; }
command -v hp2xx >/dev/null || { echo "hp2xx is not installed (Debian package hp2xx)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/polylines.plt
target_bytes=$((${2:-100} * 1000 * 1000))

awk -v target="$target_bytes" 'BEGIN {
  srand(20240601);
  printf "IN;SP1;";
  bytes = 7; x = 20000; y = 20000;
  while (bytes < target) {
    line = sprintf("PU%d,%d;PD", x, y);
    for (i = 0; i < 500; i++) {
      x += int(rand() * 401) - 200; y += int(rand() * 401) - 200;
      if (x < 0) x = -x; if (x > 40000) x = 80000 - x;
      if (y < 0) y = -y; if (y > 40000) y = 80000 - y;
      line = line sprintf(i ? ",%d,%d" : "%d,%d", x, y);
    }
    line = line ";\n";
    printf "%s", line;
    bytes += length(line);
  }
  printf "PU;\n";
}' > "$input"

size=$(stat -c %s "$input")
echo "input: $size bytes of polylines"

# The best wall-clock seconds of three runs of one command, with its output discarded (the first run also
# warms the page cache for both programs alike).
seconds() {
  local TIMEFORMAT=%R elapsed best=""
  for _ in 1 2 3; do
    elapsed=$( { time "$@" >/dev/null 2>&1; } 2>&1 ) || { echo "failed: $*" >&2; exit 1; }
    best=$(awk -v a="$elapsed" -v b="${best:-$elapsed}" 'BEGIN { print (a < b ? a : b) }')
  done
  echo "$best"
}

ours=$(seconds "$plotimport" -o "$work/ours.svg" "$input")
theirs=$(seconds hp2xx -q -t -m svg -f "$work/theirs.svg" "$input")

printf 'plotimport: %8.2f s  (%s bytes of SVG)\n' "$ours" "$(stat -c %s "$work/ours.svg")"
printf 'hp2xx:      %8.2f s  (%s bytes of SVG)\n' "$theirs" "$(stat -c %s "$work/theirs.svg")"
awk -v ours="$ours" -v theirs="$theirs" 'BEGIN {
  ratio = theirs / (ours > 0 ? ours : 0.001);
  printf "plotimport is %.1f times as fast\n", ratio;
  if (ratio < 5) { print "FAIL: plotimport must be at least 5 times as fast" > "/dev/stderr"; exit 1 }
}'
