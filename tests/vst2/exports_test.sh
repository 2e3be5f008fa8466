#!/usr/bin/env bash
# The library exports its entry points and no other symbol: by default the VST 2 entry point and
# its older "main" alias, else the names given after the library.
#   exports_test.sh LIBRARY [SYMBOL...]
set -euo pipefail

plugin=$1
shift
[ $# -gt 0 ] || set -- VSTPluginMain main
exports=$(nm -D --defined-only "$plugin" | awk '{ print $NF }' | sort)
expected=$(printf '%s\n' "$@" | sort)
echo "exports:" $exports

if [ "$exports" != "$expected" ]; then
  echo "FAIL: expected only" $expected
  exit 1
fi
