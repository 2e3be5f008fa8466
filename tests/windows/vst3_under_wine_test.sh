#!/usr/bin/env bash
# The Windows VST 3 plug-in under Wine, held to the Linux plug-ins of the same sources: the Linux
# build of our VST 3 checks records what a host reads from the Linux VST 3 (and the Linux VST 2
# plug-in's chunk), then their Windows build checks the Windows module against that record.
#   vst3_under_wine_test.sh LINUX_CHECKS LINUX_VST3 LINUX_VST2 WINDOWS_CHECKS WINDOWS_VST3
set -euo pipefail

linux_checks=$1 linux_vst3=$2 linux_vst2=$3 windows_checks=$4 windows_vst3=$5
record=$(mktemp -d)
trap 'rm -rf "$record"' EXIT

"$linux_checks" record "$linux_vst3" "$linux_vst2" "$record"
# Wine reaches the Linux file system through drive Z:.
bash "$(dirname "$0")/run_under_wine.sh" "$windows_checks" check "Z:$windows_vst3" "Z:$record"
