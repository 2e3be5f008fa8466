#!/usr/bin/env bash
# The library exports its entry point and the older "main" alias, and no other symbol.
set -euo pipefail

plugin=$1
exports=$(nm -D --defined-only "$plugin" | awk '{ print $NF }' | sort)
echo "exports:" $exports

if [ "$exports" != "$(printf 'VSTPluginMain\nmain')" ]; then
  echo "FAIL: expected only VSTPluginMain and main"
  exit 1
fi
