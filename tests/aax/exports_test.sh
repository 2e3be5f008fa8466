#!/usr/bin/env bash
# The plug-in's library sits where AAX hosts look in a bundle and exports exactly the AAX SDK's
# seven entry points.
set -euo pipefail

plugin=$1
case "$plugin" in
  */Tarnovell.aaxplugin/Contents/x86_64-linux/Tarnovell.so) ;;
  *) echo "FAIL: $plugin is not Tarnovell.aaxplugin/Contents/x86_64-linux/Tarnovell.so"; exit 1 ;;
esac

exports=$(nm -D --defined-only "$plugin" | awk '{ print $NF }' | sort)
echo "exports:" $exports

expected=$(printf '%s\n' ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent \
  ACFRegisterPlugin ACFShutdown ACFStartup)
if [ "$exports" != "$expected" ]; then
  echo "FAIL: expected only the seven ACF entry points"
  exit 1
fi
