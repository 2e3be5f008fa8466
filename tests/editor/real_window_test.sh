#!/usr/bin/env bash
# The Standalone application in a real X window: its own Xvfb (no display or sound card needed),
# a screenshot checked against the editor painted without a window, then one real mouse click on
# the Warm switch and the knob picture turning to on. Any other program that shows the editor in a
# window titled "Tarnovell" (a plug-in host) can stand in for the Standalone, with its arguments.
# A host that automates parameters on lines read from its input ("set NAME VALUE", as our CLAP host
# does) is named with AUTOMATING_HOST=1: the faders and readouts must then follow its automation.
#   real_window_test.sh STANDALONE REFERENCE_SNAPSHOT_TOOL FIND_PICTURE_TOOL [ARGUMENT...]
set -euo pipefail

standalone=$1
reference_tool=$2
find_tool=$3
shift 3

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/own_xvfb.sh
. "$here/../support/own_xvfb.sh"
# shellcheck source=../support/app_in_window.sh
. "$here/../support/app_in_window.sh"
start_window_test
isolate_program_environment

# What the editor must look like: default parameters, then with Warm switched on.
"$reference_tool" "$work/warm-off.png" 0 0 1 0
"$reference_tool" "$work/warm-on.png" 0 0 1 1

# The automation goes in through a pipe held open for the whole run.
mkfifo "$work/automation"
"$standalone" "$@" <"$work/automation" >"$work/app.log" 2>&1 &
app_pid=$!
exec 3>"$work/automation"

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tarnovell$' | head -n 1) \
  || fail "no Tarnovell window appeared"

# Finds the editor on a fresh screenshot and prints its top-left corner; it may sit below the
# application's title bar and its "Audio input is muted" notice.
locate_editor() {
  import -window root "$work/shot.png"
  "$find_tool" "$work/shot.png" "$1"
}

# Waits until the window shows exactly the given picture (the editor follows within 50 ms).
wait_for_picture() {
  local expected=$1 position=""
  for _ in $(seq 100); do
    if position=$(locate_editor "$expected") \
      && [ "$(differing_pixels "$position" "$expected" 0 0 438 600)" = 0 ]; then
      echo "$position"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Number of pixels of the given editor area that differ between the screenshot and the picture.
differing_pixels() {
  local position=$1 expected=$2 x=$3 y=$4 w=$5 h=$6
  local left=${position% *} top=${position#* }
  compare -metric AE "$work/shot.png[${w}x${h}+$((left + x))+$((top + y))]" "$expected[${w}x${h}+${x}+${y}]" \
    null: 2>&1 || true
}

check_landmarks() {
  local position=$1 expected=$2 landmark area kind count
  while IFS='|' read -r landmark area kind; do
    # shellcheck disable=SC2086
    count=$(differing_pixels "$position" "$expected" $area)
    [ "$count" = 0 ] || fail "$landmark differs in $count pixels"
    echo "  ok: $landmark"
  done < <(grep -v '^#' "$here/editor_landmarks.txt")
}

echo "window $window: editor with Warm off"
position=$(wait_for_picture "$work/warm-off.png") || fail "the window never showed the editor as painted headless"
check_landmarks "$position" "$work/warm-off.png"

# One real click in the middle of the Warm switch.
left=${position% *}
top=${position#* }
xdotool mousemove --sync $((left + 268 + 41)) $((top + 59 + 41)) click 1

echo "clicked the Warm switch: editor with Warm on"
position=$(wait_for_picture "$work/warm-on.png") || fail "the Warm knob did not turn to on after the click"
check_landmarks "$position" "$work/warm-on.png"

[ "$(differing_pixels "$position" "$work/warm-off.png" 268 59 83 83)" != 0 ] \
  || fail "the Warm knob looks the same before and after the click"

if [ "${AUTOMATING_HOST:-0}" = 1 ]; then
  # Automation from the host, nothing touched on screen: fader caps and readouts must follow.
  "$reference_tool" "$work/bottom-automated.png" 0.5 0 1 1
  "$reference_tool" "$work/both-automated.png" 0.5 0.29 1 1

  # Idle first: the window stops its vertical-blank timer about 3 s after its last paint and the
  # editor its own timer after a tick with nothing new; the change has to wake both.
  sleep 4
  echo "set Bottom 0.5" >&3
  echo "host automates Bottom to 0.5 after 4 s of idle"
  position=$(wait_for_picture "$work/bottom-automated.png") || fail "the Bottom fader or readout did not follow"
  check_landmarks "$position" "$work/bottom-automated.png"

  echo "set Warm 0.29" >&3
  echo "host automates Warm to 0.29: readout 28 %"
  position=$(wait_for_picture "$work/both-automated.png") || fail "the Warm fader or readout did not follow"
  check_landmarks "$position" "$work/both-automated.png"

  for area in "89 147 79 318" "90 482 130 28" "270 147 79 318" "220 482 130 28"; do
    # shellcheck disable=SC2086
    [ "$(differing_pixels "$position" "$work/warm-on.png" $area)" != 0 ] \
      || fail "the area $area looks the same before and after the automation"
  done
fi
echo "PASS"
