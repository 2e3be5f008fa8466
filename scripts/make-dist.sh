#!/usr/bin/env bash
# Gathers the plug-in files of the given builds into one folder for handing out:
#   scripts/make-dist.sh DIST BUILD_DIR...
# Each build's plug-in formats (every folder under Tarnovell_artefacts/Release except the
# Standalone test application) go to DIST/<platform>/<format>/, with that platform's install notes
# as DIST/<platform>/INSTALL.txt; a Linux build's Debian package goes beside its formats
# (scripts/make-deb.sh), a Windows build's setup program beside its formats
# (scripts/make-windows-installer.sh). DIST/SHA256SUMS lists every file. DIST is made afresh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dist=$1
shift

rm -rf "$dist"
mkdir -p "$dist"

for build in "$@"; do
  system=$(sed -n 's/^set(CMAKE_SYSTEM_NAME "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeSystem.cmake | head -n 1)
  case "$system" in
    Linux) platform=linux-x86_64 notes=linux ;;
    Windows) platform=windows-x64 notes=windows ;;
    *) echo "make-dist: $build is not a configured Linux or Windows build" >&2; exit 1 ;;
  esac

  products="$build/Tarnovell_artefacts/Release"
  found=0
  for format_dir in "$products"/*/; do
    format=$(basename "$format_dir")
    [ "$format" = Standalone ] && continue
    mkdir -p "$dist/$platform/$format"
    cp -R "$format_dir". "$dist/$platform/$format/"
    found=1
  done
  [ "$found" = 1 ] || { echo "make-dist: no plug-in files in $products; build first" >&2; exit 1; }
  [ "$platform" != linux-x86_64 ] || "$root/scripts/make-deb.sh" "$build" "$dist/$platform" >/dev/null
  if [ "$platform" = windows-x64 ]; then
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    "$root/scripts/make-windows-installer.sh" "$dist/$platform" "$version"
  fi

  {
    cat "$root/docs/install/$notes.txt"
    echo
    echo "Files in this folder:"
    (cd "$dist/$platform" && find . -type f ! -name INSTALL.txt | sed 's|^\./|  |' | sort)
  } >"$dist/$platform/INSTALL.txt"
done

(cd "$dist" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs -d '\n' sha256sum >SHA256SUMS)
echo "dist: $(cd "$dist" && find . -type f | wc -l) files in $dist, checksums in $dist/SHA256SUMS"
