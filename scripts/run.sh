#!/usr/bin/env bash
# The main job: renders the built-in demo clip through the real processor, with its spectrum plot,
# and shows where everything is.
set -euo pipefail
build_dir=${1:-build}

"$build_dir/tools/render/tarnovell-render" --demo-dir "$build_dir/demo" \
  --bottom 0.7 --bottom-switch on --warm 0.5 --warm-switch on

echo "plug-in binaries:"
find "$build_dir/Tarnovell_artefacts/Release" -mindepth 1 -maxdepth 2 \
  \( -name '*.so' -o -name '*.vst3' -o -name '*.lv2' -o -name '*.clap' -o -name 'Tarnovell' \) -print | sort | sed 's/^/  /'
