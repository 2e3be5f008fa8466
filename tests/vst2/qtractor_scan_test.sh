#!/usr/bin/env bash
# Qtractor's plug-in scanner, run headless on the built plug-in: one line with the type, name,
# audio in:out, MIDI in:out, parameters in:out, flags, file, index and unique id.
set -euo pipefail

plugin=$1
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan

output=$(printf 'VST:%s\n' "$plugin" | env -u DISPLAY timeout 120 "$scanner")
echo "scanner: $output"

expected="VST|Tarnovell|2:2|0:0|4:0|GUI,EXT,RT|$plugin|0|0x54726e76"
if [ "$output" != "$expected" ]; then
  echo "FAIL: expected $expected"
  exit 1
fi
