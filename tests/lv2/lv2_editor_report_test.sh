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

# shellcheck source=private_jack.sh
. "$here/private_jack.sh"
work=$(mktemp -d)
trap end_jalv_test EXIT

start_private_jack "$work/jackd.log" || fail "the JACK server did not start"

dump="$work/jalv.log"
# (In sanitizer builds jalv alone gets the sanitizer's run-time; memory it keeps at exit is its own.)
# shellcheck disable=SC2016
LV2_PATH="$bundles" TARNOVELL_JALV_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" \
  bash "$here/../editor/real_window_test.sh" /bin/sh "$reference_tool" "$find_tool" \
  -c 'LD_PRELOAD="$TARNOVELL_JALV_PRELOAD" ASAN_OPTIONS=detect_leaks=0 exec stdbuf -oL jalv.gtk3 -d -x \
    -n "tarnovell-editor-$$" "$1" >"$0" 2>&1' "$dump" "$uri"

reported=$(reported_values "$dump")
echo "reported for the Warm switch: $(grep '^tnEnableWarm ' <<<"$reported" | cut -d' ' -f2 | tr '\n' ' ')"
if ! grep -qx 'tnEnableWarm 1.0' <<<"$reported"; then
  echo "FAIL: the switch turned on in the editor was not reported to the host"
  exit 1
fi
echo "PASS: the change made in the editor was reported to the host"
