#!/usr/bin/env bash
# A plug-in library exports exactly the given entry points and no other symbol.
#   exports_test.sh LIBRARY SYMBOL...
set -euo pipefail

library=$1
shift
exports=$(nm -D --defined-only "$library" | awk '{ print $NF }' | sort)
expected=$(printf '%s\n' "$@" | sort)
echo "exports:" $exports

if [ "$exports" != "$expected" ]; then
  echo "FAIL: expected only" $expected
  exit 1
fi
