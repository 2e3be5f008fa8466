# Sourced by the tests that run one of our programs in a real window. They keep their files in
# $work, the program's output in $work/app.log, and its process id in $app_pid.

# Ends a process the test started: politely, then for sure.
stop_process() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Fails the test with the message and the end of the program's output.
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" | tail -20 >&2
  exit 1
}

# A fresh home under $work keeps saved settings out of the test, and no JACK server is started. The
# version check goes through libcurl, which honours a system proxy: pointed at a closed local port,
# it fails at once, so no test reaches out to the internet or depends on an answer from it.
isolate_program_environment() {
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" JACK_NO_START_SERVER=1
  export https_proxy=http://127.0.0.1:9 no_proxy=""
  mkdir -p "$HOME"
}

# No audio device for the program: no JACK server to reach or start, and an empty ALSA
# configuration, so even a machine with a sound card offers none.
isolate_from_audio_devices() {
  export JACK_DEFAULT_SERVER="tarnovell-test-none-$$"
  export ALSA_CONFIG_PATH="$work/empty-alsa.conf"
  : >"$ALSA_CONFIG_PATH"
}

# Sends the window the close request a window manager sends (CLOSE_TOOL WINDOW) and expects the
# program ($app_pid) to exit with status 0 within 10 s. The first argument names the case.
close_and_expect_clean_exit() {
  local what=$1 close_tool=$2 window=$3 status=""
  "$close_tool" "$window" || fail "$what: the close request could not be sent"
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      status=0
      wait "$app_pid" || status=$?
      break
    fi
    sleep 0.1
  done
  [ -n "$status" ] || fail "$what: still running 10 s after the close request"
  app_pid=""
  [ "$status" = 0 ] || fail "$what: exit status $status after the close request"
}

# The start of a test in a private Xvfb (own_xvfb.sh sourced too): a work folder in $work, no
# program yet in $app_pid, and on exit the program, the server and the folder cleaned away.
start_window_test() {
  work=$(mktemp -d)
  app_pid=""
  # File descriptor 3 is where a test may feed a host's input; closed first, the host sees the end.
  trap 'exec 3>&- 2>/dev/null || true; stop_process "$app_pid"; stop_own_xvfb; rm -rf "$work"' EXIT
  start_own_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}
