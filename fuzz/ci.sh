#!/usr/bin/env bash
# CI step for the fuzz targets: builds them (libFuzzer with the address and undefined-behaviour sanitizers),
# replays every kept regression input and every seed corpus once, then fuzzes each target for a short,
# bounded time (VK_FUZZ_SECONDS per target, 30 by default: about a minute and a half in all; the importer's
# time is split between inputs of up to 4 KB and inputs of up to 64 KB). Any crash, sanitizer report, leak,
# broken property or input slower than the target's timeout fails the step.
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

# The importer's slowest inputs are those that reach the import's limit of hand-overs (ImportLimits.h), which
# grows with the input: about 0.3 s for 4 KB and 4 s for 64 KB in a release build, some five to ten times that
# under the sanitizers and the fuzzer's instrumentation (about 1.4 GB at 64 KB).
# Replays: target, per-input timeout in seconds. The replay runs every kept input whole, whatever its size, so
# it takes the timeout of the largest inputs.
replays=(
  "import 120"
  "geometry 5"
  "api_sequence 5"
)
# Fuzzing: target, per-input timeout in seconds, share of VK_FUZZ_SECONDS in percent, extra options.
runs=(
  "import 20 50 -dict=$root/fuzz/plot.dict -max_len=4096"
  "import 120 50 -dict=$root/fuzz/plot.dict -max_len=65536"
  "geometry 5 100 -max_len=1024"
  "api_sequence 5 100 -max_len=2048"
)

kept_inputs() {
  local dir
  for dir in "$root/fuzz/regressions/$1" "$root/fuzz/corpus/$1"; do
    if [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ]; then echo "$dir"; fi
  done
}

for entry in "${replays[@]}"; do
  read -r name timeout <<<"$entry"
  mapfile -t inputs < <(kept_inputs "$name")
  echo "== fuzz_$name: replaying ${inputs[*]:-nothing}"
  if [ ${#inputs[@]} -gt 0 ]; then
    "$out/fuzz_$name" -runs=0 -timeout="$timeout" -rss_limit_mb=2560 "${inputs[@]}"
  fi
done

# The fuzzing starts from the seed corpus only: the kept regressions were replayed above, and some of them
# (an import at its allowance) take seconds each, which the fuzzer's time would otherwise pay for again. Each
# target's new inputs stay in one folder, so the pass with larger inputs starts from what the pass with
# smaller ones found. The fuzzer's time counts from its start, so loading the corpus is part of it.
for entry in "${runs[@]}"; do
  read -r name timeout share extra <<<"$entry"
  inputs=()
  corpus="$root/fuzz/corpus/$name"
  if [ -d "$corpus" ] && [ -n "$(ls -A "$corpus")" ]; then inputs+=("$corpus"); fi
  time=$(( seconds * share / 100 ))
  [ "$time" -ge 1 ] || time=1
  echo "== fuzz_$name: fuzzing for ${time}s ($extra)"
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086
  "$out/fuzz_$name" "$work/$name" "${inputs[@]}" -max_total_time="$time" -timeout="$timeout" -rss_limit_mb=2560 \
            -artifact_prefix="$work/$name-" -print_final_stats=1 $extra
done
echo "fuzz CI passed"
