#!/usr/bin/env bash
# What an open editor costs: the CPU time of a process showing it in a real window under its own Xvfb,
# over the same stretch of time, as a share of one core.
#   1. The Standalone application with no audio device, nothing changing.
#   2. Our CLAP host (tests/clap/ClapEditorWindow.cpp) showing the plug-in's editor, nothing changing.
#   3. The same host automating Bottom (a ramp from 0 to 1 every 4 s, a change at every turn of its
#      5 ms loop): the reference, an editor that has something to follow at every tick.
# It builds nothing: it runs what BUILD_DIR holds (make test builds it all).
#   bench/editor_idle.sh [BUILD_DIR] [SECONDS]      (defaults: build, 30)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

build_dir=$(cd "${1:-build}" && pwd)
seconds=${2:-30}
standalone="$build_dir/Tarnovell_artefacts/Release/Standalone/Tarnovell"
clap_window="$build_dir/tests/clap/clap_editor_window"
clap_plugin="$build_dir/Tarnovell_artefacts/Release/CLAP/Tarnovell.clap"

# shellcheck source=../tests/support/own_xvfb.sh
. "$here/../tests/support/own_xvfb.sh"
# shellcheck source=../tests/support/app_in_window.sh
. "$here/../tests/support/app_in_window.sh"
start_window_test
isolate_program_environment
ticks=$(getconf CLK_TCK)

# User and system CPU time of the process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Runs the program with the fifo as its input until its window shows, lets it settle, sends the given
# automation line (if any), and prints the CPU time it then takes over $seconds.
measure() {
  local what=$1 automation=$2 start end
  shift 2
  rm -f "$work/input"
  mkfifo "$work/input"
  "$@" <"$work/input" >"$work/app.log" 2>&1 &
  app_pid=$!
  exec 3>"$work/input"
  timeout 30 xdotool search --sync --onlyvisible --name '^Tarnovell$' >/dev/null || fail "no Tarnovell window appeared"
  sleep 3
  [ -z "$automation" ] || echo "$automation" >&3
  start=$(cpu_ticks "$app_pid")
  sleep "$seconds"
  end=$(cpu_ticks "$app_pid")
  exec 3>&-
  stop_process "$app_pid"
  app_pid=""
  awk -v t=$((end - start)) -v hz="$ticks" -v s="$seconds" -v what="$what" \
    'BEGIN { printf "%-44s %6.2f s of CPU in %d s: %6.2f %% of a core\n", what, t / hz, s, 100 * t / hz / s }'
}

measure "Standalone, nothing changing" "" "$standalone"
measure "CLAP host, nothing changing" "" "$clap_window" "$clap_plugin" com.velor-audio.tarnovell
measure "CLAP host automating Bottom (reference)" "sweep Bottom 4" "$clap_window" "$clap_plugin" \
  com.velor-audio.tarnovell
