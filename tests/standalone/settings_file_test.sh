#!/usr/bin/env bash
# The Standalone application's settings file, in a real window under its own Xvfb, with no audio
# device. A settings file that once hung or crashed the start is set aside byte for byte under a new
# name: the window still appears within a time limit, says so in its notice band (read back by OCR),
# and the application quits cleanly, writing a fresh file. A valid file still restores the state it
# holds, encoded here independently of the framework.
#   settings_file_test.sh STANDALONE RENDERER FIND_PICTURE_TOOL SEND_WINDOW_CLOSE_TOOL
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
settings="$XDG_CONFIG_HOME/Tarnovell.settings"

"$renderer" --snapshot "$work/editor.png" >/dev/null

# Starts the application on the settings file given (or none) and waits for its window.
start_app() {
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME"
  [ -z "$1" ] || cp "$1" "$settings"
  "$standalone" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarnovell$' | head -n 1) \
    || fail "$2: no Tarnovell window within 20 s"
}

# The text of the band above the editor's top edge, where the settings file's two lines sit (above
# the audio device line).
read_settings_notice() {
  local position="" left top
  for _ in $(seq 100); do
    import -window root "$work/shot.png"
    if position=$("$find_tool" "$work/shot.png" "$work/editor.png"); then break; fi
    position=""
    sleep 0.1
  done
  [ -n "$position" ] || fail "$1: the window never showed the editor"
  left=${position% *}
  top=${position#* }
  convert "$work/shot.png" -crop "438x46+$left+$((top - 76))" +repage "$work/notice.png"
}

# Whether the notice band, read at a few scales, says the file was set aside under the name given.
# OCR now and then misreads one digit of the time stamp at a given scale; a misreading cannot
# produce the exact name, so any one exact reading is proof.
notice_names() {
  local reading
  for scale in 400 300 500; do
    convert "$work/notice.png" -scale "$scale%" "$work/notice-scaled.png"
    reading=$(tesseract "$work/notice-scaled.png" - 2>/dev/null | tr -s '[:space:]' ' ')
    echo "$fixture: notice at $scale %: $reading"
    if grep -q "Unreadable settings were set aside" <<<"$reading" \
      && grep -qF "settings.unreadable-$1" <<<"$reading"; then
      return 0
    fi
  done
  return 1
}

# A state block as the renderer writes it, in the framework's base-64 form for the settings file
# (byte count, a dot, six bits per digit from the least significant bit up), encoded here.
"$renderer" --bottom 0.25 --warm 0.8 --warm-switch on --save-state "$work/state.bin" >/dev/null
encoded=$(python3 - "$work/state.bin" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
bits = int.from_bytes(data, "little")
print(f"{len(data)}." + "".join(alphabet[(bits >> (6 * i)) & 63] for i in range((len(data) * 8 + 5) // 6)))
PY
)

header='<?xml version="1.0" encoding="UTF-8"?>'
printf '%s\n\n<PROPERTIES>\n  <VALUE name="shouldMuteInput" val="1"/>\n  <VALUE name="filterState" val="%s"/>\n</PROPERTIES>\n' \
  "$header" "$encoded" >"$work/valid.settings"

start_app "$work/valid.settings" "a valid file"
close_and_expect_clean_exit "a valid file" "$close_tool" "$window"
ls "$XDG_CONFIG_HOME" | grep -q unreadable && fail "a valid file was set aside"
grep -qF "val=\"$encoded\"" "$settings" || fail "the state of a valid file was not restored: $(cat "$settings")"
echo "ok: a valid file restores its state and is written back with it"

# Each file hung or crashed the start before the screen: the parser looping on a processing
# instruction inside an element, or on one escaped in the audio set-up (parsed again when the
# devices open); the saved state's decoder asked for a block of 2^64 - 1 bytes; the reader, writing
# out an element nested after text, handed strlen a null pointer.
printf '%s\n<PROPERTIES>\n  <VALUE name="audioSetup"><DEVICESETUP><?x?>y</DEVICESETUP></VALUE>\n</PROPERTIES>\n' \
  "$header" >"$work/instruction.settings"
printf '%s\n<PROPERTIES>\n  <VALUE name="audioSetup" val="&lt;DEVICESETUP&gt;&lt;?x?&gt;y&lt;/DEVICESETUP&gt;"/>\n</PROPERTIES>\n' \
  "$header" >"$work/escaped-instruction.settings"
printf '%s\n<PROPERTIES>\n  <VALUE name="filterState" val="-1.AAAA"/>\n</PROPERTIES>\n' \
  "$header" >"$work/negative-state-size.settings"
printf '%s\n<PROPERTIES>\n  <VALUE name="audioSetup"><DEVICESETUP>text<MIDIINPUT><a/></MIDIINPUT></DEVICESETUP></VALUE>\n</PROPERTIES>\n' \
  "$header" >"$work/text-before-nested-elements.settings"

for fixture in instruction escaped-instruction negative-state-size text-before-nested-elements; do
  start_app "$work/$fixture.settings" "$fixture"
  aside=("$XDG_CONFIG_HOME"/Tarnovell.settings.unreadable-*)
  [ ${#aside[@]} = 1 ] && [ -f "${aside[0]}" ] || fail "$fixture: not set aside: $(ls "$XDG_CONFIG_HOME")"
  cmp -s "${aside[0]}" "$work/$fixture.settings" || fail "$fixture: the file set aside differs from the original"
  read_settings_notice "$fixture"
  # The product name is left out: OCR reads its "rn" as "m" at some scales.
  notice_names "${aside[0]##*unreadable-}" \
    || fail "$fixture: the window does not say it set the file aside as ${aside[0]##*/}"
  close_and_expect_clean_exit "$fixture" "$close_tool" "$window"
  grep -q 'name="filterState"' "$settings" || fail "$fixture: no fresh settings file on the way out"
  echo "ok: $fixture: set aside as ${aside[0]##*/}, the window says so, a fresh file written"
done
echo "PASS"
