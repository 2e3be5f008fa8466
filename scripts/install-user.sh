#!/usr/bin/env bash
# Installs the built plug-ins into the per-user folders Linux hosts search, and the Standalone and
# the renderer into ~/.local/bin. A format is one more line in the table below.
#   scripts/install-user.sh [BUILD_DIR]
set -euo pipefail

build_dir=${1:-build}
artefacts="$build_dir/Tarnovell_artefacts/Release"

# built file or bundle | folder under $HOME | installed name
installs=(
  "$artefacts/VST/Tarnovell.so|.vst|Tarnovell.so"
  "$artefacts/VST3/Tarnovell.vst3|.vst3|Tarnovell.vst3"
  "$artefacts/LV2/Tarnovell.lv2|.lv2|Tarnovell.lv2"
  "$artefacts/Standalone/Tarnovell|.local/bin|tarnovell"
  "$build_dir/tools/render/tarnovell-render|.local/bin|tarnovell-render"
)

# The CLAP plug-in is built only when its wrapper library's sources are present.
if [ -e "$artefacts/CLAP/Tarnovell.clap" ]; then
  installs+=("$artefacts/CLAP/Tarnovell.clap|.clap|Tarnovell.clap")
fi

# Everything is checked first, so a missing build installs nothing rather than half the product.
for entry in "${installs[@]}"; do
  source=${entry%%|*}
  if [ ! -e "$source" ]; then
    echo "install-user: $source is missing; build the product first (make build)" >&2
    exit 1
  fi
done

for entry in "${installs[@]}"; do
  IFS='|' read -r source folder name <<<"$entry"
  destination="$HOME/$folder"
  mkdir -p "$destination"

  # Copied beside the target, then renamed over it: a host scanning meanwhile never sees half a copy.
  staging=$(mktemp -d "$destination/.$name.XXXXXX")
  cp -R "$source" "$staging/$name"
  rm -rf "${destination:?}/$name"
  mv "$staging/$name" "$destination/$name"
  rmdir "$staging"

  echo "installed $destination/$name"
done
