#!/usr/bin/env bash
# Ardour's VST 2 scanner, run headless on the built plug-in. It writes its cache file only when it
# accepts a plug-in (its exit code says little), so the file and its fields are the verdict.
set -euo pipefail

plugin=$1
scanner=/usr/lib/ardour7/ardour-vst-scanner
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT

env -u DISPLAY LD_LIBRARY_PATH=/usr/lib/ardour7 XDG_CACHE_HOME="$cache" \
  timeout 120 "$scanner" -v -f "$plugin" || true

mapfile -t caches < <(find "$cache" -name '*.v2i')
if [ "${#caches[@]}" -ne 1 ]; then
  echo "FAIL: expected one .v2i cache file, found ${#caches[@]}"
  exit 1
fi

info=$(grep -o '<VST2Info [^>]*' "${caches[0]}")
echo "cache: $info"

# 1416785526 is 'Trnv' read as a big-endian 32-bit number.
expected=(
  'id="1416785526"' 'name="Tarnovell"' 'creator="VELOR-AUDIO"' 'category="Mastering"'
  'n_inputs="2"' 'n_outputs="2"' 'n_midi_inputs="0"' 'n_midi_outputs="0"'
  'is_instrument="0"' 'can_process_replace="1"' 'has_editor="1"'
)

failed=0
for field in "${expected[@]}"; do
  if ! grep -qF " $field" <<<"$info"; then
    echo "FAIL: cache lacks $field"
    failed=1
  fi
done
exit $failed
