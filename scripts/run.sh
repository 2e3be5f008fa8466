#!/usr/bin/env bash
# The main job: shows where the built plug-in binaries are.
set -euo pipefail
build_dir=${1:-build}
artefacts="$build_dir/Tarnovell_artefacts/Release"

echo "Plug-in binaries:"
find "$artefacts" -mindepth 1 -maxdepth 2 \( -name '*.so' -o -name '*.vst3' -o -name 'Tarnovell' \) -print | sort
