#!/usr/bin/env bash
# CI step for the fuzz targets: builds them (libFuzzer with the address and undefined-behaviour sanitizers),
# replays every kept regression input and every seed corpus once, then fuzzes each target for a short,
# bounded time (VK_FUZZ_SECONDS per target, 30 by default: about a minute and a half in all). Any crash,
# sanitizer report, leak, broken property or input slower than the target's timeout fails the step.
# VK_FUZZ_BUILD names the build folder (build-fuzz/ of the checkout by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${VK_FUZZ_BUILD:-$root/build-fuzz}"
seconds="${VK_FUZZ_SECONDS:-30}"
"$root/fuzz/build.sh" "$out"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# target, per-input timeout in seconds, extra options. The importer's slowest inputs are those that reach the
# import's limit of hand-overs (ImportLimits.h): about 0.5 s in a release build, some ten times that under the
# sanitizers and the fuzzer's instrumentation.
targets=(
  "import 20 -dict=$root/fuzz/plot.dict -max_len=4096"
  "geometry 5 -max_len=1024"
  "api_sequence 5 -max_len=2048"
)
for entry in "${targets[@]}"; do
  read -r name timeout extra <<<"$entry"
  fuzzer="$out/fuzz_$name"
  inputs=()
  for dir in "$root/fuzz/regressions/$name" "$root/fuzz/corpus/$name"; do
    [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ] && inputs+=("$dir")
  done
  echo "== fuzz_$name: replaying ${inputs[*]:-nothing}"
  if [ ${#inputs[@]} -gt 0 ]; then
    "$fuzzer" -runs=0 -timeout="$timeout" -rss_limit_mb=2560 "${inputs[@]}"
  fi
  echo "== fuzz_$name: fuzzing for ${seconds}s"
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086
  "$fuzzer" "$work/$name" "${inputs[@]}" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2560 \
            -artifact_prefix="$work/$name-" -print_final_stats=1 $extra
done
echo "fuzz CI passed"
