#!/usr/bin/env bash
# The Standalone application on a machine with no audio device, in a real window under its own
# Xvfb: it starts, shows the editor exactly as the renderer's snapshot paints it, says in its window
# that there is no audio device (read back by OCR), and quits cleanly, keeping its state, when the
# window receives the close request a window manager sends.
#   no_audio_device_test.sh STANDALONE RENDERER FIND_PICTURE_TOOL SEND_WINDOW_CLOSE_TOOL
set -euo pipefail

standalone=$1
renderer=$2
find_tool=$3
close_tool=$4

# shellcheck source=../support/own_xvfb.sh
source "$(dirname "$0")/../support/own_xvfb.sh"
# shellcheck source=../support/app_in_window.sh
source "$(dirname "$0")/../support/app_in_window.sh"

start_window_test
"$close_tool" --prepare

isolate_program_environment
isolate_from_audio_devices

"$renderer" --snapshot "$work/editor.png" >/dev/null

"$standalone" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tarnovell$' | head -n 1) \
  || fail "no Tarnovell window appeared"

# The editor repaints every 50 ms; wait until the screen shows it exactly.
position=""
for _ in $(seq 100); do
  import -window root "$work/shot.png"
  if position=$("$find_tool" "$work/shot.png" "$work/editor.png"); then
    left=${position% *}
    top=${position#* }
    differing=$(compare -metric AE "$work/shot.png[438x600+$left+$top]" "$work/editor.png" null: 2>&1 || true)
    [ "$differing" = 0 ] && break
  fi
  position=""
  sleep 0.1
done
[ -n "$position" ] || fail "the window never showed the 438 x 600 editor as the renderer paints it"
echo "ok: the editor, 438 x 600, pixel for pixel at $left,$top"

# The notice band sits right above the editor; its text, left of the Settings button, is read back.
convert "$work/shot.png" -crop "350x30+$left+$((top - 30))" -scale 300% "$work/notice.png"
notice=$(tesseract "$work/notice.png" - 2>/dev/null | tr -s '[:space:]' ' ')
echo "notice: $notice"
grep -q "No audio device" <<<"$notice" || fail "the window does not say that there is no audio device"
echo "ok: the window says so"

close_and_expect_clean_exit "no audio device" "$close_tool" "$window"
grep -q 'name="filterState"' "$XDG_CONFIG_HOME/Tarnovell.settings" 2>/dev/null \
  || fail "the state was not saved on the way out"
echo "ok: quit with status 0 on the close request, state saved"
echo "PASS"
