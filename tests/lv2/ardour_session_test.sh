#!/usr/bin/env bash
# The LV2 plug-in in a real Ardour session, driven headless (ardour7-lua, "None (Dummy)" backend,
# ardour_session.lua): a stereo track carries the plug-in, its values are set through Ardour's
# controls and the session is saved; a new process reopens it and saves it again. Judged here:
#  - Ardour describes the two switches as toggles and the two amounts as continuous controls;
#  - Ardour lists no preset with an empty name;
#  - the plug-in's state as the reopened session saved it holds the values set in Ardour (the
#    switch values travel as booleans, the amounts as floats).
# Ardour crashes now and then in headless runs, whatever the plug-in: every step has a time limit,
# a step that crashed or hung is run again (up to three times), and a failure names its step.
#   ardour_session_test.sh LV2_BUNDLE_FOLDER PLUGIN_URI SESSION_SCRIPT
set -euo pipefail

bundles=$(cd "$(dirname "$1")" && pwd)
uri=$2
script=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
session="$work/session"

fail() {
  echo "FAIL ($1): $2" >&2
  [ -f "$work/$1.log" ] && grep -v '^\s*$' "$work/$1.log" | tail -15 | sed "s/^/  $1: /" >&2
  exit 1
}

# run_step NAME: runs the script's step NAME against the session folder. A step that ends without
# saying it is done is retried only if it crashed or hung; a step that stopped on a failed check
# fails at once. Each attempt starts from the session as the previous step left it.
run_step() {
  local step=$1 attempt status
  [ -d "$session" ] && cp -a "$session" "$work/before-$step"
  for attempt in 1 2 3; do
    status=0
    # Ardour's settings and caches stay in the test's folder; it opens no window.
    env -u DISPLAY XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" LV2_PATH="$bundles" \
      TARNOVELL_URI="$uri" TARNOVELL_SESSION_DIR="$session" TARNOVELL_STEP="$step" \
      LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 \
      timeout -k 10 120 ardour7-lua "$script" >"$work/$step.log" 2>&1 || status=$?
    grep -qx 'step done' "$work/$step.log" && return 0
    if [ "$status" -lt 124 ]; then
      fail "$step" "Ardour stopped with status $status"
    fi
    echo "step $step, attempt $attempt: Ardour crashed or hung (status $status)"
    rm -rf "$session"
    [ -d "$work/before-$step" ] && cp -a "$work/before-$step" "$session"
  done
  fail "$step" "Ardour crashed or hung three times"
}

check_description() {
  local step=$1 controls presets
  controls=$(grep '^control ' "$work/$step.log" | awk '{ print $2, $3 }' | sort)
  echo "$step: controls as Ardour describes them:"
  sed 's/^/  /' <<<"$controls"
  expected=$(printf '%s\n' 'Bottom continuous' 'EnableBottom toggled' 'EnableWarm toggled' 'Warm continuous')
  [ "$controls" = "$expected" ] || fail "$step" "expected the switches as toggles, the amounts as continuous"
  presets=$(grep '^preset ' "$work/$step.log" || true)
  echo "$step: presets: ${presets:-(none)}"
  if grep -qx 'preset ""' <<<"$presets"; then
    fail "$step" "Ardour lists a preset without a name"
  fi
}

run_step create
check_description create
run_step reopen
check_description reopen

# The plug-in's state as the reopened session stored it (Ardour writes a new state folder only when
# the plug-in's state differs from the last one): the framework's base-64 form of the state block
# (magic, length, then the settings as XML).
state_file=$(find "$session/plugins" -name state.ttl | sort -V | tail -1)
[ -n "$state_file" ] || fail reopen "the session holds no plug-in state"
settings=$(python3 - "$state_file" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
match = re.search(r':StateString> "(\d+)\.([^"]*)"', text)
size, chars = int(match.group(1)), match.group(2)
alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
bits = 0
for i, c in enumerate(chars):
    bits |= alphabet.index(c) << (6 * i)
block = bits.to_bytes(size + 8, "little")[:size]
for name, value in sorted(re.findall(r'(tn\w+)="([^"]*)"', block[8:].decode())):
    print(name, round(float(value), 3))
PY
)
echo "the plug-in's saved values:"
sed 's/^/  /' <<<"$settings"
expected=$(printf '%s\n' 'tnBottom 0.7' 'tnEnableBottom 0.0' 'tnEnableWarm 1.0' 'tnWarm 0.4')
[ "$settings" = "$expected" ] || fail reopen "the plug-in's saved values differ from those set in Ardour"

# What Ardour's own controls show after reopening: Ardour 7 keeps a plug-in parameter's value in
# its control only as the host last set it, does not save it with the session, and does not take
# the values the plug-in reports; so these read 0 whatever the plug-in does. Shown, not judged.
echo "reopen: Ardour's control values (not taken from the plug-in by this Ardour):"
grep '^control ' "$work/reopen.log" | sort | sed 's/^/  /'
echo "PASS: switches are toggles, no blank preset, the values set in Ardour survive reopening"
