#!/usr/bin/env bash
# Runs each fuzzer of a fuzzing build for a set time and prints executions and speed per target.
#   scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
#
# Each target starts from the seed corpus in fuzz/corpus/<target> plus what earlier runs in the
# same build folder found (BUILD_DIR/fuzz-corpus/<target>). A finding stops that target: libFuzzer
# writes the input as BUILD_DIR/fuzz-findings/<target>/crash-*, timeout-* or oom-*, and this script
# fails at the end. Replay one with: BUILD_DIR/fuzz/<target> FILE
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(state_fuzzer settings_file_fuzzer vst2_dispatcher_fuzzer block_processing_fuzzer
  vst3_state_fuzzer)

# Per target: the longest input (the state and settings file fuzzers need room for deep nesting and
# their size bounds; the others read blocks from short motifs) and extra options.
declare -A max_len=([state_fuzzer]=262144 [settings_file_fuzzer]=270000 [vst2_dispatcher_fuzzer]=16384
  [block_processing_fuzzer]=16384 [vst3_state_fuzzer]=262144)
declare -A extra=([state_fuzzer]="-dict=$root/fuzz/state.dict" [settings_file_fuzzer]="-dict=$root/fuzz/settings.dict"
  [vst3_state_fuzzer]="-dict=$root/fuzz/vst3_state.dict")

failed=()
summary=()

for target in "${targets[@]}"; do
  binary="$build_dir/fuzz/$target"
  corpus="$build_dir/fuzz-corpus/$target"
  findings="$build_dir/fuzz-findings/$target"
  seeds="$root/fuzz/corpus/$target"
  log="$build_dir/fuzz-findings/$target.log"
  mkdir -p "$corpus" "$findings"
  [ -d "$seeds" ] || seeds=""

  echo "== $target: $seconds s"
  status=0
  # shellcheck disable=SC2086
  "$binary" "$corpus" $seeds \
    -max_total_time="$seconds" -timeout=2 -rss_limit_mb=4096 -max_len="${max_len[$target]}" \
    -print_final_stats=1 -artifact_prefix="$findings/" ${extra[$target]:-} >"$log" 2>&1 || status=$?

  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  line=$(printf '%-26s %12s executions  %8s per second  %s' "$target" "${runs:-?}" "${speed:-?}" "$coverage")
  summary+=("$line")

  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "FINDING in $target (exit $status); the last lines of its log:"
    tail -40 "$log"
  fi
done

echo
echo "fuzzing, $seconds s per target:"
printf '  %s\n' "${summary[@]}"

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]} (inputs in $build_dir/fuzz-findings)"
  exit 1
fi
