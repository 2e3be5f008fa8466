#!/usr/bin/env bash
# Qtractor's plug-in scanner, run headless on the built CLAP module: one line with the type, name,
# audio in:out, MIDI in:out, parameters in:out, flags, file, index and an id. The id comes from a
# memory address in the scanner and changes from run to run, so it is not compared.
set -euo pipefail

plugin=$1
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan

output=$(printf 'CLAP:%s\n' "$plugin" | env -u DISPLAY LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$scanner")
echo "scanner: $output"

expected="CLAP|Tarnovell|2:2|0:0|4:0|GUI,EXT,RT|$plugin|0|"
if [ "${output%|*}|" != "$expected" ]; then
  echo "FAIL: expected $expected<id>"
  exit 1
fi
