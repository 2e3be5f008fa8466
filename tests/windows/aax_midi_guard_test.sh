#!/usr/bin/env bash
# A MinGW-w64 AAX build refuses MIDI: with MIDI in or out (or as a MIDI effect) the forced-include
# prelude stops the compile with its message, and with all three off, as this plug-in is built, it
# compiles. Each row sets one switch alone, so no other one refuses first.
#   aax_midi_guard_test.sh PRELUDE AAX_SDK
set -euo pipefail

prelude=$1
sdk=$2
compiler=x86_64-w64-mingw32-g++-posix
message="cannot take MIDI in or out"

compile() {
  "$compiler" -std=c++17 -fsyntax-only -include "$prelude" -I "$sdk/Interfaces" -I "$sdk/Interfaces/ACF" "$@" \
    -x c++ - <<<'#include "AAX_CString.h"' 2>&1
}

failed=0
while read -r expected defines; do
  # shellcheck disable=SC2086
  if output=$(compile $defines); then result=compiles; else result=refused; fi
  if [ "$result" = "$expected" ] && { [ "$result" = compiles ] || grep -q "$message" <<<"$output"; }; then
    echo "PASS $result: ${defines:-no switches}"
  else
    echo "FAIL expected $expected, got $result: ${defines:-no switches}"
    echo "$output" | head -n 5
    failed=1
  fi
done <<'ROWS'
compiles
compiles -DJucePlugin_WantsMidiInput=0 -DJucePlugin_ProducesMidiOutput=0 -DJucePlugin_IsMidiEffect=0
refused -DJucePlugin_WantsMidiInput=1
refused -DJucePlugin_ProducesMidiOutput=1
refused -DJucePlugin_IsMidiEffect=1
ROWS
exit "$failed"
