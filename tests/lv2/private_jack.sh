# shellcheck shell=bash
# Sourced by the LV2 tests that host the plug-in in jalv.
#
# start_private_jack LOG: a JACK server with the dummy driver (no sound card) that no other JACK
# client on this machine can meet, exported as the default server. Its name is fixed per build
# folder: JACK keeps a machine-wide table of eight server names, and a server killed before it could
# sign off (a test run stopped at its time-out) keeps its entry until a server of the same name
# starts, so a name per run would fill the table for good after eight such runs. The tests that
# use it therefore share the name and never run at the same time (a ctest resource lock).
# stop_private_jack ends it. Callers set $bundles (the folder holding the plug-in's bundle) first.
#
# end_jalv_test, the tests' exit trap, ends jalv ($jalv_pid), the server and the work folder $work;
# fail MESSAGE says why a test failed with the end of the server's and jalv's logs in $work.
#
# reported_values DUMP: "PROPERTY VALUE" for each patch:Set message the plug-in sent to jalv's
# controls, in order, from jalv's message dump (jalv.gtk3 -d).

private_jack_pid=""

start_private_jack() {
  local log=$1
  export JACK_DEFAULT_SERVER="tarnovell-test-$(printf '%s' "$bundles" | md5sum | cut -c1-12)" JACK_NO_START_SERVER=1
  jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$log" 2>&1 &
  private_jack_pid=$!
  jack_wait -s "$JACK_DEFAULT_SERVER" -w -t 20 >/dev/null 2>&1
}

stop_private_jack() {
  [ -n "$private_jack_pid" ] || return 0
  kill "$private_jack_pid" 2>/dev/null || true
  wait "$private_jack_pid" 2>/dev/null || true
  private_jack_pid=""
}

jalv_pid=""

end_jalv_test() {
  if [ -n "$jalv_pid" ]; then
    kill "$jalv_pid" 2>/dev/null || true
    wait "$jalv_pid" 2>/dev/null || true
  fi
  stop_private_jack
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  for log in jackd jalv; do
    [ -f "$work/$log.log" ] && sed "s/^/  $log: /" "$work/$log.log" | tail -20 >&2
  done
  exit 1
}

reported_values() {
  awk '
    /^## Plugin => UI/ { from_plugin = 1; next }
    /^## / { from_plugin = 0 }
    from_plugin && /patch:property/ { match($0, /:tn[A-Za-z]+>/); property = substr($0, RSTART + 1, RLENGTH - 2) }
    from_plugin && /patch:value/ { match($0, /"[^"]*"/); print property, substr($0, RSTART + 1, RLENGTH - 2) }
  ' "$1"
}
