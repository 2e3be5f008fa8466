#!/usr/bin/env bash
# Ardour's VST 3 scanner accepts the built bundle and records its identity.
#   ardour_vst3_scan_test.sh BUNDLE/Contents/x86_64-linux/MODULE.so
set -euo pipefail

bundle=$(dirname "$(dirname "$(dirname "$1")")")

# The class id is the replacement GUID, whose hex digits are those of "VST", the plug-in code and
# the name's first nine characters in lower case.
uid=$(printf '%s' 'VSTTrnvtarnovell' | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')

exec bash "$(dirname "$0")/../support/ardour_scan.sh" /usr/lib/ardour7/ardour-vst3-scanner "$bundle" .v3i VST3Info \
  "uid=\"$uid\"" 'name="Tarnovell"' 'vendor="VELOR-AUDIO"' 'category="Fx|Mastering"' 'version="1.0.0"' \
  'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="0"' 'n_aux_outputs="0"' 'n_midi_inputs="0"' 'n_midi_outputs="0"'
