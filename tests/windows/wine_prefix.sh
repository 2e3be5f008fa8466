#!/usr/bin/env bash
# Makes the build's own Wine prefix (WINEPREFIX) once; later runs find it and only end any server
# left running, so that each Wine test starts its own.
set -euo pipefail

"$WINESERVER" -k 2>/dev/null || true

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "creating the Wine prefix $WINEPREFIX"
  "$WINE64" wineboot --init
  "$WINESERVER" -w
fi
echo "Wine prefix ready: $WINEPREFIX"
