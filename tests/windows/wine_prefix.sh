#!/usr/bin/env bash
# Makes the build's own Wine prefix (WINEPREFIX) once; later runs find it and only end any server
# left running, so that each Wine test starts its own.
#
# The prefix is made as TARNOVELL_WINE_PRISTINE first and copied: that one is never run, so tests
# that need a fresh prefix copy it in about a second instead of making one in about 25.
#
# The prefix's internet settings name a proxy on a closed local port: the editor's version check
# goes through Windows' internet API, which follows them, so it fails at once and no test
# depends on an answer from the internet.
set -euo pipefail

"$WINESERVER" -k 2>/dev/null || true

marker=tarnovell-test-settings
pristine=$TARNOVELL_WINE_PRISTINE
if [ ! -f "$pristine/$marker" ]; then
  echo "making the Wine prefix $pristine"
  rm -rf "$pristine"
  WINEPREFIX=$pristine "$WINE64" wineboot --init
  settings=$(mktemp --suffix=.reg)
  trap 'rm -f "$settings"' EXIT
  printf '%s\r\n' 'REGEDIT4' '' \
    '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Internet Settings]' \
    '"ProxyEnable"=dword:00000001' '"ProxyServer"="127.0.0.1:9"' >"$settings"
  WINEPREFIX=$pristine "$WINE64" reg import "Z:${settings//\//\\}"
  WINEPREFIX=$pristine "$WINESERVER" -w
  touch "$pristine/$marker"
fi
if [ ! -f "$WINEPREFIX/$marker" ]; then
  rm -rf "$WINEPREFIX"
  cp -a "$pristine" "$WINEPREFIX"
fi
echo "Wine prefix ready: $WINEPREFIX"
