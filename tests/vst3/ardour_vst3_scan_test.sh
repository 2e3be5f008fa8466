#!/usr/bin/env bash
# Ardour's VST 3 scanner, run headless on the built bundle. It writes its cache file only when it
# accepts a plug-in (its exit code says little), so the file and its fields are the verdict.
#   ardour_vst3_scan_test.sh BUNDLE/Contents/x86_64-linux/MODULE.so
set -euo pipefail

bundle=$(dirname "$(dirname "$(dirname "$1")")")
scanner=/usr/lib/ardour7/ardour-vst3-scanner
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT

env -u DISPLAY LD_LIBRARY_PATH=/usr/lib/ardour7 XDG_CACHE_HOME="$cache" \
  LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 timeout 120 "$scanner" -v -f "$bundle" || true

mapfile -t caches < <(find "$cache" -name '*.v3i')
if [ "${#caches[@]}" -ne 1 ]; then
  echo "FAIL: expected one .v3i cache file, found ${#caches[@]}"
  exit 1
fi

info=$(grep -o '<VST3Info [^>]*' "${caches[0]}")
echo "cache: $info"

# The class id is the replacement GUID, whose hex digits are those of "VST", the plug-in code and
# the name's first nine characters in lower case.
uid=$(printf '%s' 'VSTTrnvtarnovell' | od -An -tx1 | tr -d ' \n' | tr 'a-f' 'A-F')

expected=(
  "uid=\"$uid\"" 'name="Tarnovell"' 'vendor="VELOR-AUDIO"' 'category="Fx|Mastering"' 'version="1.0.0"'
  'n_inputs="2"' 'n_outputs="2"' 'n_aux_inputs="0"' 'n_aux_outputs="0"' 'n_midi_inputs="0"' 'n_midi_outputs="0"'
)

failed=0
for field in "${expected[@]}"; do
  if ! grep -qF " $field" <<<"$info"; then
    echo "FAIL: cache lacks $field"
    failed=1
  fi
done
exit $failed
