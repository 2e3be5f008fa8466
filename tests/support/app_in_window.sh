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
