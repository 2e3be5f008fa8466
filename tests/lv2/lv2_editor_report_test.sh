#!/usr/bin/env bash
# A change made in the LV2 plug-in's own editor reaches the host: jalv (its GTK build) shows the
# editor in a real X window, the editor test clicks the Warm switch (editor/real_window_test.sh,
# with jalv standing in for the Standalone), and among the plug-in's patch:Set messages, which jalv
# dumps, the Warm switch must be reported on.
#   lv2_editor_report_test.sh LV2_BUNDLE_FOLDER PLUGIN_URI REFERENCE_SNAPSHOT_TOOL FIND_PICTURE_TOOL
set -euo pipefail

bundles=$(cd "$(dirname "$1")" && pwd)
uri=$2
reference_tool=$3
find_tool=$4
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
jackd_pid=""
cleanup() {
  if [ -n "$jackd_pid" ]; then
    kill "$jackd_pid" 2>/dev/null || true
    wait "$jackd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A private server with a name fixed per build folder (see jalv_render_test.sh for why).
export JACK_DEFAULT_SERVER="tarnovell-editor-$(printf '%s' "$bundles" | md5sum | cut -c1-12)" JACK_NO_START_SERVER=1
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 &
jackd_pid=$!
jack_wait -s "$JACK_DEFAULT_SERVER" -w -t 20 >/dev/null 2>&1 || { echo "FAIL: the JACK server did not start"; exit 1; }

dump="$work/jalv.log"
# (In sanitizer builds jalv alone gets the sanitizer's run-time; memory it keeps at exit is its own.)
# shellcheck disable=SC2016
LV2_PATH="$bundles" TARNOVELL_JALV_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" \
  bash "$here/../editor/real_window_test.sh" /bin/sh "$reference_tool" "$find_tool" \
  -c 'LD_PRELOAD="$TARNOVELL_JALV_PRELOAD" ASAN_OPTIONS=detect_leaks=0 exec stdbuf -oL jalv.gtk3 -d -x \
    -n "tarnovell-editor-$$" "$1" >"$0" 2>&1' "$dump" "$uri"

# "PROPERTY VALUE" for each patch:Set the plug-in sent.
reported=$(awk '
  /^## Plugin => UI/ { from_plugin = 1; next }
  /^## / { from_plugin = 0 }
  from_plugin && /patch:property/ { match($0, /:tn[A-Za-z]+>/); property = substr($0, RSTART + 1, RLENGTH - 2) }
  from_plugin && /patch:value/ { match($0, /"[^"]*"/); print property, substr($0, RSTART + 1, RLENGTH - 2) }
' "$dump")
echo "reported for the Warm switch: $(grep '^tnEnableWarm ' <<<"$reported" | cut -d' ' -f2 | tr '\n' ' ')"
if ! grep -qx 'tnEnableWarm 1.0' <<<"$reported"; then
  echo "FAIL: the switch turned on in the editor was not reported to the host"
  exit 1
fi
echo "PASS: the change made in the editor was reported to the host"
