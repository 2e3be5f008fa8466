# Sourced by tests that need a real X display: start_own_xvfb starts a private Xvfb on a free display
# well above :0 and exports DISPLAY; stop_own_xvfb ends it. The framework falls back to :0 when
# DISPLAY is unset, so a server there would be found by headless tests running alongside.
# Xvfb runs with -noreset so that atoms created before an application starts stay defined.

own_xvfb_pid=""

start_own_xvfb() {
  local log=$1 n
  for n in $(seq 141 190); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -noreset -screen 0 1024x768x24 -nolisten tcp 2>"$log" &
    own_xvfb_pid=$!
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$own_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$own_xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      return 0
    fi
    stop_own_xvfb
  done
  return 1
}

stop_own_xvfb() {
  [ -n "$own_xvfb_pid" ] || return 0
  kill "$own_xvfb_pid" 2>/dev/null || true
  wait "$own_xvfb_pid" 2>/dev/null || true
  own_xvfb_pid=""
}
