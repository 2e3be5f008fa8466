#!/usr/bin/env bash
# The Windows AAX file under Wine, seen by the AAX test host's scan printer built for Windows: the
# scan, both components, the parameters and chunks of an instance of each, and the unload must read
# exactly as the Linux file does through the same printer built for Linux (the Linux AAX tests hold
# that to the published values).
#   aax_scan_under_wine_test.sh WINDOWS_SCAN WINDOWS_AAX LINUX_SCAN LINUX_AAX
# Needs WINE64, WINESERVER and WINEPREFIX in the environment (ctest sets them).
set -euo pipefail

windows_scan=$1
windows_plugin=$2
linux_scan=$3
linux_plugin=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first line names the file scanned; Windows programs end their lines with CR LF.
"$WINE64" "$windows_scan" "Z:${windows_plugin//\//\\}" >"$work/windows.txt" 2>&1 \
  || { cat "$work/windows.txt"; echo "FAIL: the Windows scan failed"; exit 1; }
"$linux_scan" "$linux_plugin" >"$work/linux.txt" 2>&1 \
  || { cat "$work/linux.txt"; echo "FAIL: the Linux scan failed"; exit 1; }

tail -n +2 "$work/windows.txt" | tr -d '\r' >"$work/windows-scan.txt"
tail -n +2 "$work/linux.txt" >"$work/linux-scan.txt"
cat "$work/windows-scan.txt"

diff -u "$work/linux-scan.txt" "$work/windows-scan.txt" || { echo "FAIL: the Windows scan differs from the Linux scan"; exit 1; }
echo "PASS"
