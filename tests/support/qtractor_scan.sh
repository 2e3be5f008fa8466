#!/usr/bin/env bash
# Qtractor's plug-in scanner, run headless on a built plug-in: it prints one line with the type,
# name, audio in:out, MIDI in:out, parameters in:out, flags, file, index and an id.
#   qtractor_scan.sh TYPE PLUGIN_PATH EXPECTED_LINE
# An expected line that ends in "|" leaves the last field uncompared (an id the scanner derives
# from a memory address, as it does for CLAP).
set -euo pipefail

type=$1
plugin=$2
expected=$3
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan

# In sanitizer builds the plug-in needs the sanitizer's run-time, which the scanner does not carry:
# the build hands it over to be preloaded, and the scanner's own memory at exit is not ours to report.
output=$(printf '%s:%s\n' "$type" "$plugin" |
  env -u DISPLAY LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$scanner")
echo "scanner: $output"

compared=$output
[ "${expected: -1}" != "|" ] || compared="${output%|*}|"
if [ "$compared" != "$expected" ]; then
  echo "FAIL: expected $expected"
  exit 1
fi
