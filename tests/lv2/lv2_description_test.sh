#!/usr/bin/env bash
# The LV2 plug-in's description as hosts read it: lv2info (lilv) finds it at its address and lists its
# name, maker, features, state and editor support and its ports; lilv itself lists the parameters a
# host can set, with their ranges and defaults (lv2info leaves those out).
#   lv2_description_test.sh LV2_BUNDLE_FOLDER PLUGIN_URI LV2_PARAMETER_LIST
set -euo pipefail

export LV2_PATH
LV2_PATH=$(dirname "$1")
uri=$2
parameter_list=$3

info=$(lv2info "$uri") || { echo "FAIL: lv2info does not find $uri"; exit 1; }
failed=0

expect() {
  if ! grep -qE "$1" <<<"$info"; then
    echo "FAIL: lv2info shows no line matching: $1"
    failed=1
  fi
}

expect '^\s+Name:\s+Tarnovell$'
expect '^\s+Author:\s+VELOR-AUDIO$'
# The required features, in whatever order lilv lists them.
required=$(awk '/Required Features:/ { on = 1 } /Optional Features:/ { on = 0 } on' <<<"$info")
for feature in buf-size#boundedBlockLength urid#map options#options; do
  if ! grep -qE "http://lv2plug.in/ns/ext/$feature\$" <<<"$required"; then
    echo "FAIL: $feature is not among the required features"
    failed=1
  fi
done
expect 'Extension Data:\s+http://lv2plug.in/ns/ext/state#interface'
expect "^\s+$uri:UI$"
expect 'Class:\s+http://lv2plug.in/ns/extensions/ui#X11UI'

# Ports as "symbol: designation" lines: two audio inputs and outputs, left and right, and the
# host's bypass switch, on by default.
ports=$(awk '
  /^\tPort [0-9]+:/ { if (symbol != "") print symbol ": " designation " " default; symbol = ""; designation = "-"; default = "" }
  /^\t\tSymbol:/ { symbol = $2 }
  /^\t\tDesignation:/ { designation = $2 }
  /^\t\tDefault:/ { default = $2 }
  END { if (symbol != "") print symbol ": " designation " " default }' <<<"$info")
echo "ports:"
sed 's/^/  /' <<<"$ports"
for port in \
  'audio_in_1: http://lv2plug.in/ns/ext/port-groups#left ' \
  'audio_in_2: http://lv2plug.in/ns/ext/port-groups#right ' \
  'audio_out_1: http://lv2plug.in/ns/ext/port-groups#left ' \
  'audio_out_2: http://lv2plug.in/ns/ext/port-groups#right ' \
  'enabled: http://lv2plug.in/ns/lv2core#enabled 1.000000'; do
  if ! grep -qxF "$port" <<<"$ports"; then
    echo "FAIL: no port $port"
    failed=1
  fi
done

# label, minimum, maximum, default, value type; the switches are booleans, which hosts show as
# two-state controls, with the same values and range as before.
listing=$("$parameter_list" "$uri")
parameters=$(grep -v '^preset' <<<"$listing" | sort)
echo "parameters:"
sed 's/^/  /' <<<"$parameters"
expected=$(printf '%s\n' 'Bottom 0 1 0 Float' 'EnableBottom 0 1 1 Bool' 'EnableWarm 0 1 0 Bool' 'Warm 0 1 0 Float')
if [ "$parameters" != "$expected" ]; then
  echo "FAIL: expected the parameters"
  sed 's/^/  /' <<<"$expected"
  failed=1
fi

# The processor's one program has no name; as a preset it would be a blank entry in the host's list.
presets=$(grep '^preset' <<<"$listing" || true)
echo "presets: ${presets:-(none)}"
if grep -qx 'preset *' <<<"$presets"; then
  echo "FAIL: a preset without a name is listed"
  failed=1
fi
exit $failed
