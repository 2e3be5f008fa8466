#!/usr/bin/env bash
# Makes the build's own Wine prefix (WINEPREFIX) once; later runs find it and only end any server
# left running, so that each Wine test starts its own.
#
# The prefix's internet settings name a proxy on a closed local port: the editor's version check
# goes through Windows' internet API, which follows them, so it fails at once and no test
# depends on an answer from the internet.
set -euo pipefail

"$WINESERVER" -k 2>/dev/null || true

marker="$WINEPREFIX/tarnovell-test-settings"
if [ ! -f "$marker" ]; then
  echo "making the Wine prefix $WINEPREFIX"
  [ -f "$WINEPREFIX/system.reg" ] || "$WINE64" wineboot --init
  settings=$(mktemp --suffix=.reg)
  trap 'rm -f "$settings"' EXIT
  printf '%s\r\n' 'REGEDIT4' '' \
    '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings]' \
    '"ProxyEnable"=dword:00000001' '"ProxyServer"="127.0.0.1:9"' >"$settings"
  "$WINE64" reg import "Z:${settings//\//\\}"
  "$WINESERVER" -w
  touch "$marker"
fi
echo "Wine prefix ready: $WINEPREFIX"
