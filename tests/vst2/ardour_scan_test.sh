#!/usr/bin/env bash
# Ardour's VST 2 scanner accepts the built plug-in and records its identity.
set -euo pipefail

# 1416785526 is 'Trnv' read as a big-endian 32-bit number.
exec bash "$(dirname "$0")/../support/ardour_scan.sh" /usr/lib/ardour7/ardour-vst-scanner "$1" .v2i VST2Info \
  'id="1416785526"' 'name="Tarnovell"' 'creator="VELOR-AUDIO"' 'category="Mastering"' \
  'n_inputs="2"' 'n_outputs="2"' 'n_midi_inputs="0"' 'n_midi_outputs="0"' \
  'is_instrument="0"' 'can_process_replace="1"' 'has_editor="1"'
