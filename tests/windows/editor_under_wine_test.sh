#!/usr/bin/env bash
# The Windows VST 2 editor in a real window under Wine: our Windows host opens it with effEditOpen
# inside a window of its own on an Xvfb display; a screenshot must show the editor's artwork exactly
# as the Linux build paints it without a window (text may differ, since the fonts do); then the host
# closes the editor and must find its window gone and exit cleanly.
#   editor_under_wine_test.sh WINDOWS_HOST WINDOWS_PLUGIN REFERENCE_SNAPSHOT_TOOL FIND_PICTURE_TOOL
# Needs WINE64, WINESERVER and WINEPREFIX in the environment (ctest sets them).
set -euo pipefail

host=$1
plugin=$2
reference_tool=$3
find_tool=$4

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/own_xvfb.sh
. "$here/../support/own_xvfb.sh"
work=$(mktemp -d)
host_pid=""

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop "$host_pid"
  # The server knows this display; later headless runs must start one of their own.
  "$WINESERVER" -k 2>/dev/null || true
  stop_own_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/host.log" ] && sed 's/^/  host: /' "$work/host.log" | tail -20 >&2
  exit 1
}

windows_path() { echo "Z:${1//\//\\}"; }

# A server started earlier without a display would open no window for this run.
"$WINESERVER" -k 2>/dev/null || true

start_own_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

# Both switches on and the faders away from the ends, so that every picture of the panel shows.
"$reference_tool" "$work/expected.png" 0.62 0.35 1 1

"$WINE64" "$host" "$(windows_path "$plugin")" set-parameters 1 1 0.62 0.35 \
  editor "$(windows_path "$work/ready")" "$(windows_path "$work/close")" >"$work/host.log" 2>&1 &
host_pid=$!

for _ in $(seq 600); do
  [ -s "$work/ready" ] && break
  kill -0 "$host_pid" 2>/dev/null || fail "the host ended before the editor opened"
  sleep 0.1
done
[ -s "$work/ready" ] || fail "the editor did not open within a minute"
[ "$(cat "$work/ready")" = "438 600" ] || fail "editor rectangle $(cat "$work/ready"), expected 438 600"

differing_pixels() {
  local position=$1 x=$2 y=$3 w=$4 h=$5
  local left=${position% *} top=${position#* }
  compare -metric AE "$work/shot.png[${w}x${h}+$((left + x))+$((top + y))]" "$work/expected.png[${w}x${h}+${x}+${y}]" \
    null: 2>&1 || true
}

artwork_matches() {
  local position=$1 landmark area kind
  while IFS='|' read -r landmark area kind; do
    # shellcheck disable=SC2086
    [ "$kind" != artwork ] || [ "$(differing_pixels "$position" $area)" = 0 ] || return 1
  done <<<"$landmarks"
}

# The first screenshots may come before the editor's first paint with the parameters' values;
# after 40 s the areas are reported as they are.
landmarks=$(grep -v '^#' "$here/../editor/editor_landmarks.txt")
deadline=$((SECONDS + 40))
while :; do
  import -window root "$work/shot.png"
  position=$("$find_tool" "$work/shot.png" "$work/expected.png") || position=""
  [ -n "$position" ] && artwork_matches "$position" && break
  [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.2
done
[ -n "$position" ] || fail "the editor's artwork never appeared on the screen"

while IFS='|' read -r landmark area kind; do
  # shellcheck disable=SC2086
  count=$(differing_pixels "$position" $area)
  if [ "$kind" = artwork ]; then
    [ "$count" = 0 ] || fail "$landmark differs in $count pixels"
    echo "  ok: $landmark"
  else
    echo "  text area, not compared: $landmark differs in $count pixels"
  fi
done <<<"$landmarks"

touch "$work/close"
for _ in $(seq 300); do kill -0 "$host_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$host_pid" 2>/dev/null && fail "the host did not finish within 30 s of closing the editor"
status=0
wait "$host_pid" || status=$?
host_pid=""
[ "$status" = 0 ] || fail "the host ended with status $status"
grep -q '^editor closed' "$work/host.log" || fail "the host did not report the editor closed"
echo "PASS"
