#!/usr/bin/env bash
# The information windows in real X windows (run under run_with_xvfb.sh):
#  1. the Standalone application: a real click on the nameplate opens the about window, which must
#     look exactly like the framework's alert window drawn with the expected texts, in English and,
#     under LANG=ja_JP.UTF-8, in Japanese with the glyphs of an installed Japanese face (not boxes);
#  2. the editor hosted with a local update service answering 202: the badge appears, a click on it
#     opens the prompt, Escape leads to the about window, "Yes" hands the home page to the browser,
#     and a real double-click on a fader gives the host gestures that never nest.
#   real_window_info_test.sh STANDALONE WINDOW_HOST ABOUT_REFERENCE EDITOR_REFERENCE FIND_PICTURE [DOCS_DIR]
set -euo pipefail

standalone=$1
window_host=$2
about_reference=$3
editor_reference=$4
find_picture=$5
docs=${6:-}

# shellcheck source=../support/app_in_window.sh
. "$(dirname "$0")/../support/app_in_window.sh"
work=$(mktemp -d)
app_pid=""

cleanup() {
  stop_process "$app_pid"
  rm -rf "$work"
}
trap cleanup EXIT

isolate_program_environment

english_title="About Tarnovell"
english_text=$'Version:1.0.0\n\nSound design : Jonas Velor\nUI Design :  Mika Arai\nDevelopment : VELOR-AUDIO\nDistribute : VELOR-AUDIO, Kestrel Music Supply\n\n'
japanese_title="Tarnovellについて"
japanese_text=$'Version:1.0.0\n\nサウンドデザイン : Jonas Velor\nUIデザイン : Mika Arai\n開発 : VELOR-AUDIO（ヴェロール・オーディオ）\n販売 : VELOR-AUDIO, Kestrel Music Supply\n\n'

# Gives the keyboard to the first visible window whose name matches (a desktop gives it to a new
# window; a bare X server leaves it where the pointer is) and prints the window's "X Y W H".
focus_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1) || return 1
  xdotool windowfocus --sync "$id"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# Pixels of the screen area that differ from the picture.
differing_pixels() {
  local picture=$1 x=$2 y=$3 w=$4 h=$5
  import -window root "$work/shot.png"
  compare -metric AE "$work/shot.png[${w}x${h}+${x}+${y}]" "$picture" null: 2>&1 || true
}

save_doc() {
  [ -n "$docs" ] || return 0
  local name=$1 x=$2 y=$3 w=$4 h=$5
  import -window root "$work/doc.png"
  convert "$work/doc.png" -crop "${w}x${h}+${x}+${y}" +repage "$docs/$name"
  echo "  wrote $docs/$name"
}

# Opens the Standalone under the given locale and clicks its nameplate; prints the editor's corner.
open_about_window_in_standalone() {
  local locale=$1
  "$editor_reference" "$work/editor.png" 0 0 1 0
  LANG=$locale LC_ALL="" LANGUAGE="" "$standalone" >"$work/app.log" 2>&1 &
  app_pid=$!
  timeout 30 xdotool search --sync --onlyvisible --name '^Tarnovell$' >/dev/null || fail "no Tarnovell window"

  local position=""
  for _ in $(seq 100); do
    import -window root "$work/screen.png"
    position=$("$find_picture" "$work/screen.png" "$work/editor.png") && break
    sleep 0.1
  done
  [ -n "$position" ] || fail "the editor never showed"
  local left=${position% *} top=${position#* }
  xdotool mousemove --sync $((left + 99 + 120)) $((top + 518 + 29)) click 1
  # Away from every window, so no button is drawn as hovered.
  xdotool mousemove --sync 1 1
  echo "$left $top"
}

check_about_window() {
  local title=$1 text=$2 doc=$3
  shift 3
  local geometry x y w h
  geometry=$(focus_window "^$title\$") || fail "no window \"$title\" after the click"
  read -r x y w h <<<"$geometry"

  # The window must match the framework's alert window with these texts in one of the given faces
  # (none: the default face).
  local face picture matched=""
  for face in "$@"; do
    if [ "$face" = default ]; then
      "$about_reference" "$work/about.png" "$work/about-focused.png" "$title" "$text" "  OK  "
    else
      "$about_reference" "$work/about.png" "$work/about-focused.png" "$title" "$text" "  OK  " "$face"
    fi
    [ "$(identify -format '%w %h' "$work/about.png")" = "$w $h" ] || continue
    for _ in $(seq 10); do
      for picture in "$work/about.png" "$work/about-focused.png"; do
        [ "$(differing_pixels "$picture" "$x" "$y" "$w" "$h")" = 0 ] && { matched=$face; break 3; }
      done
      sleep 0.1
    done
  done
  [ -n "$matched" ] || fail "the window \"$title\" does not show the expected texts in any of: $*"
  echo "  ok: \"$title\" at $x,$y (${w}x$h) as drawn with face: $matched"
  save_doc "$doc" "$x" "$y" "$w" "$h"
}

echo "1. Standalone, English"
open_about_window_in_standalone C.UTF-8 >/dev/null
check_about_window "$english_title" "$english_text" about-window.png default
stop_process "$app_pid"

echo "2. Standalone, Japanese"
japanese_faces=()
while IFS= read -r face; do japanese_faces+=("$face"); done < <(fc-list :lang=ja family | cut -d, -f1 | sort -u)
[ ${#japanese_faces[@]} -gt 0 ] || fail "no Japanese face installed"
open_about_window_in_standalone ja_JP.UTF-8 >/dev/null
check_about_window "$japanese_title" "$japanese_text" about-window-ja.png "${japanese_faces[@]}"

# Without a Japanese face the same window would show boxes: it must not match that picture.
"$about_reference" "$work/boxes.png" "$work/boxes-focused.png" "$japanese_title" "$japanese_text" "  OK  "
read -r x y w h <<<"$(focus_window "^$japanese_title\$")"
for picture in "$work/boxes.png" "$work/boxes-focused.png"; do
  if [ "$(identify -format '%w %h' "$picture")" = "$w $h" ] \
    && [ "$(differing_pixels "$picture" "$x" "$y" "$w" "$h")" = 0 ]; then
    fail "the Japanese about window looks like the default face's boxes"
  fi
done
echo "  ok: not the default face's boxes"
stop_process "$app_pid"

echo "3. Editor with a local update service answering 202"
LANG=C.UTF-8 "$window_host" 202 >"$work/app.log" 2>&1 &
app_pid=$!

wait_for_line() {
  for _ in $(seq 200); do
    grep -q "$1" "$work/app.log" && return 0
    sleep 0.05
  done
  return 1
}

wait_for_line '^editor ' || fail "the editor never showed"
read -r _ left top < <(grep '^editor ' "$work/app.log")
wait_for_line '^badge visible' || fail "the badge never appeared"

# The badge on screen: a red disc with a white mark, at its place in the editor.
xdotool mousemove --sync 1 1
sleep 0.2
import -window root "$work/shot.png"
pixel() { convert "$work/shot.png" -format "%[hex:p{$1,$2}]" info:; }
[ "$(pixel $((left + 408 + 12)) $((top + 6 + 2)))" = FF0000 ] || fail "no red disc where the badge belongs"
[ "$(pixel $((left + 408 + 12)) $((top + 6 + 8)))" = FFFFFF ] || fail "no white mark on the badge"
echo "  ok: badge shown"
save_doc editor-update-badge.png "$left" "$top" 438 600

xdotool mousemove --sync $((left + 408 + 12)) $((top + 6 + 12)) click 1
xdotool mousemove --sync 1 1
wait_for_line '^window "New Tarnovell is released" button "No, check later"' || fail "a click on the badge opened no prompt"
geometry=$(focus_window '^New Tarnovell is released$') || fail "no prompt window"
read -r x y w h <<<"$geometry"
echo "  ok: the badge opened the prompt"
save_doc update-prompt.png "$x" "$y" "$w" "$h"

xdotool key Escape
wait_for_line '^window "About Tarnovell" button "OK"' || fail "Escape in the prompt did not lead to the about window"
echo "  ok: Escape led to the about window"
focus_window '^About Tarnovell$' >/dev/null || fail "no about window on screen"
read -r bx by < <(grep '^window "About Tarnovell" button "OK"' "$work/app.log" | tail -n 1 | awk '{ print $(NF-1), $NF }')
xdotool mousemove --sync "$bx" "$by" click 1

xdotool mousemove --sync $((left + 408 + 12)) $((top + 6 + 12)) click 1
for _ in $(seq 100); do
  [ "$(grep -c '^window "New Tarnovell is released" button "Yes, open the webpage"' "$work/app.log")" -ge 2 ] && break
  sleep 0.05
done
# The buttons are logged as they are laid out, which can be before the window is on screen; a click
# before that would land in the editor below.
focus_window '^New Tarnovell is released$' >/dev/null || fail "the badge's second click opened no prompt window"
read -r bx by < <(grep '^window "New Tarnovell is released" button "Yes, open the webpage"' "$work/app.log" \
  | tail -n 1 | awk '{ print $(NF-1), $NF }')
xdotool mousemove --sync "$bx" "$by" click 1
wait_for_line '^browser https://www.velor-audio.com/$' || fail "\"Yes\" did not open the home page"
echo "  ok: \"Yes, open the webpage\" opened the home page"

# A real double-click on the Warm fader, raised first by a drag; the host must see closed,
# never nested gestures, and the value back at 0.
fx=$((left + 270 + 39)) fy=$((top + 147 + 250))
xdotool mousemove --sync "$fx" "$fy" mousedown 1 mousemove --sync "$fx" $((fy - 60)) mouseup 1
sleep 0.2
before=$(grep -c '' "$work/app.log")
xdotool click --repeat 2 --delay 80 1
sleep 0.5
tail -n +$((before + 1)) "$work/app.log" | grep -E '^(begin|end|value) 3( |$)' >"$work/gestures.log" || true
awk '
  $1 == "begin" { if (open) { print "nested begin"; bad = 1 } open = 1; begins++ }
  $1 == "end"   { if (!open) { print "end without begin"; bad = 1 } open = 0 }
  $1 == "value" { last = $3 }
  END { if (open) { print "gesture left open"; bad = 1 }
        if (begins == 0) { print "no gesture"; bad = 1 }
        if (last != "0") { print "value ends at " last; bad = 1 }
        exit bad }' "$work/gestures.log" || fail "double-click: $(tr '\n' ' ' <"$work/gestures.log")"
echo "  ok: double-click gave $(grep -c '^begin' "$work/gestures.log") separate gestures, value back to 0"

echo "PASS"
