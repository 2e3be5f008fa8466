#!/usr/bin/env bash
# The plug-in's library sits where AAX hosts look in a bundle and exports exactly the AAX SDK's
# seven entry points.
set -euo pipefail

plugin=$1
case "$plugin" in
  */Tarnovell.aaxplugin/Contents/x86_64-linux/Tarnovell.so) ;;
  *) echo "FAIL: $plugin is not Tarnovell.aaxplugin/Contents/x86_64-linux/Tarnovell.so"; exit 1 ;;
esac

exec bash "$(dirname "$0")/../support/exports_test.sh" "$plugin" ACFCanUnloadNow ACFGetClassFactory \
  ACFGetSDKVersion ACFRegisterComponent ACFRegisterPlugin ACFShutdown ACFStartup
