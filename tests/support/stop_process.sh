# Sourced by test scripts that start processes of their own: `stop PID` ends one of them politely,
# then for sure after 5 s, and reaps it. An empty PID or a process already gone is no error.

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
