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

work=$(mktemp -d)
jackd_pid=""
jalv_pid=""

cleanup() {
  for pid in "$jalv_pid" "$jackd_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in jackd jalv; do
    [ -f "$work/$log.log" ] && sed "s/^/  $log: /" "$work/$log.log" | tail -20 >&2
  done
  exit 1
}

cd "$work"
"$renderer" --bottom 0.7 --warm 0.4 --warm-switch on --save-state settings.state
"$write_state" settings.state "$uri" state

# A private server with a name fixed per build folder (see jalv_render_test.sh for why).
export JACK_DEFAULT_SERVER="tarnovell-report-$(printf '%s' "$bundles" | md5sum | cut -c1-12)" JACK_NO_START_SERVER=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >jackd.log 2>&1 &
jackd_pid=$!
jack_wait -s "$JACK_DEFAULT_SERVER" -w -t 20 >/dev/null 2>&1 || fail "the JACK server did not start"

# -g: jalv's own controls, not the plug-in's editor; -d: every message between plug-in and controls.
# (In sanitizer builds jalv alone gets the sanitizer's run-time; memory it keeps at exit is its own.)
LV2_PATH="$bundles" "$run_with_xvfb" env LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 \
  stdbuf -oL jalv.gtk3 -g -d -x -n "tarnovell-report-$$" -l state "$uri" >jalv.log 2>&1 &
jalv_pid=$!

# "PROPERTY VALUE" for each patch:Set the plug-in sent, in order.
reported() {
  awk '
    /^## Plugin => UI/ { from_plugin = 1; next }
    /^## / { from_plugin = 0 }
    from_plugin && /patch:property/ { match($0, /:tn[A-Za-z]+>/); property = substr($0, RSTART + 1, RLENGTH - 2) }
    from_plugin && /patch:value/ { match($0, /"[^"]*"/); print property, substr($0, RSTART + 1, RLENGTH - 2) }
  ' jalv.log
}

expected=$(printf '%s\n' 'tnBottom 0.7' 'tnEnableBottom 1.0' 'tnEnableWarm 1.0' 'tnWarm 0.4')
latest=""
for _ in $(seq 100); do
  # The last value reported for each parameter, rounded to the precision the values were set with.
  latest=$(reported | awk '{ value[$1] = $2 } END { for (p in value) printf "%s %.1f\n", p, value[p] }' | sort)
  [ "$latest" = "$expected" ] && break
  kill -0 "$jalv_pid" 2>/dev/null || fail "jalv ended"
  sleep 0.2
done
echo "reported:"
sed 's/^/  /' <<<"$latest"
[ "$latest" = "$expected" ] || fail "the plug-in did not report the restored values"
echo "PASS: the plug-in reported every restored value"
