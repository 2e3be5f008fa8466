#!/usr/bin/env bash
# Runs a command against an X server of its own: Xvfb on a free display well above :0 (the
# framework falls back to :0 when DISPLAY is unset, so headless tests running alongside would find
# a server there), gone when the command ends.
#   run_with_xvfb.sh COMMAND [ARGUMENTS...]
set -euo pipefail

xvfb_pid=""
log=$(mktemp)

cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$log"
}
trap cleanup EXIT

# A display is ours once its lock file names our server; two tests starting together may pick the
# same number, and the loser moves on.
display=""
start=$((200 + RANDOM % 300))
for n in $(seq "$start" $((start + 60))); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
      display=":$n"
      break 2
    fi
    sleep 0.05
  done
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$display" ] || { echo "Xvfb did not start: $(cat "$log")" >&2; exit 1; }

export DISPLAY="$display"

# A desktop's window manager creates the atoms of its protocols. The framework's windows use them
# without creating them, and outside a standalone application the X error for a missing atom ends
# the process; so they are created here as a desktop would have them (the server runs with
# -noreset, so it keeps its atoms when this client leaves).
python3 - <<'PY'
import ctypes
xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(xlib.XOpenDisplay(None))
for name in (b"WM_PROTOCOLS", b"WM_TAKE_FOCUS", b"WM_DELETE_WINDOW", b"WM_STATE", b"WM_CHANGE_STATE",
             b"_NET_WM_PING"):
    xlib.XInternAtom(display, name, 0)
xlib.XCloseDisplay(display)
PY

"$@"
