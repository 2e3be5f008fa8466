#!/usr/bin/env bash
# `make install-user`'s script, run into a fresh home: every format lands in the folder hosts search,
# and what was installed works from there.
#   install_user_test.sh INSTALL_SCRIPT BUILD_DIR PLUGIN_URI
set -euo pipefail

script=$1
build_dir=$2
uri=$3

export HOME
HOME=$(mktemp -d)
trap 'rm -rf "$HOME"' EXIT

"$script" "$build_dir" >/dev/null
# Twice: a second install replaces the first one without leaving anything behind.
"$script" "$build_dir" >/dev/null

installed=$(cd "$HOME" && find . -type f | sort)
clap=()
[ ! -e "$build_dir/Tarnovell_artefacts/Release/CLAP/Tarnovell.clap" ] || clap=(./.clap/Tarnovell.clap)
expected=$(printf '%s\n' \
  "${clap[@]}" \
  ./.local/bin/tarnovell \
  ./.local/bin/tarnovell-render \
  ./.lv2/Tarnovell.lv2/dsp.ttl \
  ./.lv2/Tarnovell.lv2/libTarnovell.so \
  ./.lv2/Tarnovell.lv2/manifest.ttl \
  ./.lv2/Tarnovell.lv2/ui.ttl \
  ./.vst/Tarnovell.so \
  ./.vst3/Tarnovell.vst3/Contents/x86_64-linux/Tarnovell.so)
if [ "$installed" != "$expected" ]; then
  echo "FAIL: installed files"
  diff <(echo "$expected") <(echo "$installed") || true
  exit 1
fi

[ -x "$HOME/.local/bin/tarnovell" ] || { echo "FAIL: the Standalone is not executable"; exit 1; }
"$HOME/.local/bin/tarnovell-render" --version | grep -qx 'tarnovell-render 1.0.0' \
  || { echo "FAIL: the installed renderer does not run"; exit 1; }
# Read whole before searching: with pipefail, grep -q leaving early could fail lv2info on a closed pipe.
info=$(LV2_PATH="$HOME/.lv2" lv2info "$uri")
grep -q "Binary:.*$HOME/.lv2/Tarnovell.lv2/libTarnovell.so" <<<"$info" \
  || { echo "FAIL: lilv does not find the plug-in in ~/.lv2"; exit 1; }

# A missing build installs nothing.
rm -rf "$HOME"/.??* && mkdir -p "$HOME"
if "$script" "$HOME/no-build" 2>/dev/null; then
  echo "FAIL: installing from a missing build succeeded"
  exit 1
fi
[ -z "$(ls -A "$HOME")" ] || { echo "FAIL: a failed install left files"; exit 1; }
echo PASS
