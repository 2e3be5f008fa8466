#!/usr/bin/env bash
# One of Ardour's plug-in scanners, run headless on a built plug-in. The scanner writes its cache
# file only when it accepts a plug-in (its exit code says little), so the file and its fields are
# the verdict: exactly one cache file, whose info element carries every expected field.
#   ardour_scan.sh SCANNER PLUGIN_PATH CACHE_SUFFIX INFO_ELEMENT FIELD...
set -euo pipefail

scanner=$1
plugin=$2
suffix=$3
element=$4
shift 4

cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT

# In sanitizer builds the plug-in needs the sanitizer's run-time, which the scanner does not carry:
# the build hands it over to be preloaded, and the scanner's own memory at exit is not ours to report.
env -u DISPLAY LD_LIBRARY_PATH=/usr/lib/ardour7 XDG_CACHE_HOME="$cache" \
  LD_PRELOAD="${TARNOVELL_FOREIGN_HOST_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 \
  timeout 120 "$scanner" -v -f "$plugin" || true

mapfile -t caches < <(find "$cache" -name "*$suffix")
if [ "${#caches[@]}" -ne 1 ]; then
  echo "FAIL: expected one $suffix cache file, found ${#caches[@]}"
  exit 1
fi

info=$(grep -o "<$element [^>]*" "${caches[0]}")
echo "cache: $info"

failed=0
for field in "$@"; do
  if ! grep -qF " $field" <<<"$info"; then
    echo "FAIL: cache lacks $field"
    failed=1
  fi
done
exit $failed
