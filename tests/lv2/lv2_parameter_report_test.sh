#!/usr/bin/env bash
# The LV2 plug-in tells its host its parameter values: jalv (its GTK build, whose generic controls
# show parameter values only as the plug-in reports them) loads a saved state as it restores a
# session, and the plug-in's patch:Set messages, which jalv dumps, must carry the restored values,
# a value the state leaves at its default included.
#   lv2_parameter_report_test.sh LV2_BUNDLE_FOLDER PLUGIN_URI RENDERER WRITE_LV2_STATE RUN_WITH_XVFB
set -euo pipefail

bundles=$(dirname "$1")
uri=$2
renderer=$3
write_state=$4
run_with_xvfb=$5

# shellcheck source=private_jack.sh
. "$(dirname "$0")/private_jack.sh"
work=$(mktemp -d)
trap end_jalv_test EXIT

cd "$work"
"$renderer" --bottom 0.7 --warm 0.4 --warm-switch on --save-state settings.state
"$write_state" settings.state "$uri" state

start_private_jack jackd.log || fail "the JACK server did not start"

# -g: jalv's own controls, not the plug-in's editor; -d: every message between plug-in and controls.
# (In sanitizer builds jalv alone gets the sanitizer's run-time; memory it keeps at exit is its own.)
LV2_PATH="$bundles" "$run_with_xvfb" env LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 \
  stdbuf -oL jalv.gtk3 -g -d -x -n "tarnovell-report-$$" -l state "$uri" >jalv.log 2>&1 &
jalv_pid=$!

expected=$(printf '%s\n' 'tnBottom 0.7' 'tnEnableBottom 1.0' 'tnEnableWarm 1.0' 'tnWarm 0.4')
latest=""
for _ in $(seq 100); do
  # The last value reported for each parameter, rounded to the precision the values were set with.
  latest=$(reported_values jalv.log | awk '{ value[$1] = $2 } END { for (p in value) printf "%s %.1f\n", p, value[p] }' | sort)
  [ "$latest" = "$expected" ] && break
  kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended"
  sleep 0.2
done
echo "reported:"
sed 's/^/  /' <<<"$latest"
[ "$latest" = "$expected" ] || fail "the plug-in did not report the restored values"
echo "PASS: the plug-in reported every restored value"
