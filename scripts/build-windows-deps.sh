#!/usr/bin/env bash
# Builds the static 64-bit Windows libpng and libjpeg that the framework's image code links,
# from Debian's own source packages, into DIR/prefix (include/, lib/). Debian ships no MinGW
# build of either, and its framework package has the bundled copies removed.
#
#   scripts/build-windows-deps.sh DIR
#
# Runs once: a later call finds DIR/prefix complete and returns at once. The sources come
# through apt-get with a deb-src list, package lists and cache private to DIR, so the system's
# apt configuration and state are neither read for sources nor changed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mkdir -p "$1" && cd "$1" && pwd)
prefix="$dir/prefix"
stamp="$prefix/complete"
packages=(libpng1.6 libjpeg-turbo)

# The stamp names the recipe (this script and the toolchain file), so changing either rebuilds.
recipe=$(cat "$0" "$root/cmake/MinGW64Toolchain.cmake" | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$recipe" ]; then
  exit 0
fi

apt_dir="$dir/apt"
src="$dir/src"
rm -rf "$prefix" "$src"
mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$src"

. /etc/os-release
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
# The main archive only: its point releases fold in the security fixes, and the security
# archive's pool is not reachable from every build machine.
cat >"$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian $VERSION_CODENAME main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $VERSION_CODENAME-updates main
EOF

apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State=$apt_dir/state"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Acquire::Languages=none"
  -o "APT::Sandbox::User=root"
)

echo "Windows libraries: fetching the Debian sources of ${packages[*]}"
apt-get "${apt_options[@]}" -qq update
(cd "$src" && apt-get "${apt_options[@]}" -qq source "${packages[@]}" >/dev/null)

toolchain="$root/cmake/MinGW64Toolchain.cmake"
jobs=$(nproc)

# Configures, builds and installs one unpacked source tree with the Windows toolchain.
cmake_build() {
  local name=$1
  shift
  local tree
  tree=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n 1)
  [ -n "$tree" ] || { echo "no unpacked source for $name in $src" >&2; exit 1; }
  cmake -S "$tree" -B "$tree/build-mingw" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" >"$tree/configure.log"
  cmake --build "$tree/build-mingw" -j "$jobs" >"$tree/build.log"
  cmake --install "$tree/build-mingw" >"$tree/install.log"
  echo "$tree"
}

echo "Windows libraries: building libpng"
cmake_build libpng1.6 \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
  -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a >/dev/null

echo "Windows libraries: building libjpeg"
jpeg_tree=$(cmake_build libjpeg-turbo \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF)

# The framework compiles jpeglib with JPEG_INTERNALS defined, which needs the internal header,
# and includes it inside a namespace, where the boolean type must be declared even though
# Windows' RPC headers (which also declare it) were seen first.
cp "$jpeg_tree/jpegint.h" "$prefix/include/"
sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h" \
  || { echo "jconfig.h: the boolean type is not declared unconditionally" >&2; exit 1; }

for lib in libpng.a libjpeg.a; do
  [ -f "$prefix/lib/$lib" ] || { echo "missing $prefix/lib/$lib" >&2; exit 1; }
done
{
  echo "$recipe"
  for tree in "$src"/*/; do basename "$tree"; done
} >"$stamp"
echo "Windows libraries: ready in $prefix"
