#!/usr/bin/env bash
# The LV2 plug-in processing audio in a third-party host: jalv runs it on a JACK server with the dummy
# driver (no sound card), restoring a saved state as it restores a session; our player and recorder
# clients feed it the demo clip and record it, sample-aligned, with the server freewheeling. The
# recording must equal, byte for byte, the renderer's output for the same state and block size.
#   jalv_render_test.sh LV2_BUNDLE_FOLDER PLUGIN_URI RENDERER JACK_FILE_THROUGH WRITE_LV2_STATE
set -euo pipefail

bundles=$(dirname "$1")
uri=$2
renderer=$3
through=$4
write_state=$5

# shellcheck source=private_jack.sh
. "$(dirname "$0")/private_jack.sh"
work=$(mktemp -d)
# jalv quits when its command input (fd 3, below) closes.
trap 'exec 3>&- 2>/dev/null || true; end_jalv_test' EXIT

cd "$work"
"$renderer" --demo-dir . >/dev/null
"$renderer" --bottom 0.7 --warm 0.4 --warm-switch on --save-state settings.state
"$write_state" settings.state "$uri" state

start_private_jack jackd.log || fail "the JACK server did not start"

# jalv reads commands from its input and quits at its end, so the input stays open until cleanup.
mkfifo commands
host="tarnovell-lv2-$$"
# (In sanitizer builds jalv alone gets the sanitizer's run-time; memory it keeps at exit is its own.)
LV2_PATH="$bundles" LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 jalv -x -n "$host" -l state "$uri" <commands >jalv.log 2>&1 &
jalv_pid=$!
exec 3>commands

"$through" demo-dry.wav 3 played.wav recorded.wav "$host" || fail "the clip did not go through jalv"

"$renderer" --precision single --block 512 --state settings.state played.wav expected.wav >/dev/null
cmp expected.wav recorded.wav || fail "jalv's recording differs from the renderer's output"
echo "PASS: 3 s through jalv equal the renderer's output, byte for byte"
