# Sourced by tests that need a real X display: start_own_xvfb LOGFILE starts an Xvfb of this test's
# own on a free display well above :0, exports DISPLAY and sets xvfb_pid; the caller stops it.
#
# The framework falls back to :0 when DISPLAY is unset, so a server there would be picked up by the
# headless tests running alongside, and they would die with it when this test ends.

start_own_xvfb() {
  local log=$1 n
  xvfb_pid=""
  for n in $(seq 91 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp 2>"$log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  return 1
}
