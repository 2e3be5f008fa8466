#!/usr/bin/env bash
# Builds the Debian package of a Linux build, tarnovell_VERSION-REVISION_ARCH.deb, into OUT_DIR:
#   scripts/make-deb.sh BUILD_DIR OUT_DIR
# Every plug-in format goes into the system folder hosts search, the Standalone (as tarnovell) and
# the renderer into /usr/bin, with the desktop entry, icon, manual pages, copyright, changelog and
# lintian's overrides (each with its reason) from packaging/debian. Dependencies are read from the
# binaries by dpkg-shlibdeps. The AAX file of a Linux build is a test build with no host to load
# it, so it is never packed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
out=$2
packaging="$root/packaging/debian"
artefacts="$build/Tarnovell_artefacts/Release"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[ -n "$version" ] || { echo "make-deb: $build is not a configured build" >&2; exit 1; }
# The changelog's newest entry names the package version; a release that forgot it fails here.
package_version=$(dpkg-parsechangelog -l "$packaging/changelog" -S Version)
if [ "${package_version%-*}" != "$version" ]; then
  echo "make-deb: packaging/debian/changelog is at $package_version, the build at $version" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)

# built file or bundle | folder in the package | installed name
installs=(
  "$artefacts/VST/Tarnovell.so|usr/lib/vst|Tarnovell.so"
  "$artefacts/VST3/Tarnovell.vst3|usr/lib/vst3|Tarnovell.vst3"
  "$artefacts/LV2/Tarnovell.lv2|usr/lib/lv2|Tarnovell.lv2"
  "$artefacts/Standalone/Tarnovell|usr/bin|tarnovell"
  "$build/tools/render/tarnovell-render|usr/bin|tarnovell-render"
)
# The CLAP plug-in is built only when its wrapper library's sources are present.
if [ -e "$artefacts/CLAP/Tarnovell.clap" ]; then
  installs+=("$artefacts/CLAP/Tarnovell.clap|usr/lib/clap|Tarnovell.clap")
fi

for entry in "${installs[@]}"; do
  [ -e "${entry%%|*}" ] || { echo "make-deb: ${entry%%|*} is missing; build the product first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Laid out as a package build would: the files in debian/tarnovell, where dpkg-shlibdeps expects them.
stage="$work/debian/tarnovell"
umask 022

for entry in "${installs[@]}"; do
  IFS='|' read -r source folder name <<<"$entry"
  mkdir -p "$stage/$folder"
  # Links are followed: a link into the build folder would dangle on the user's machine.
  cp -RL "$source" "$stage/$folder/$name"
done

# Plug-ins are loaded, not run: no execute bit. Debug symbols and build notes are not shipped.
find "$stage/usr/lib" -type f -exec chmod 0644 {} +
find "$stage/usr/lib" -type f \( -name '*.so' -o -name '*.clap' \) -exec strip --strip-unneeded \
  --remove-section=.comment --remove-section=.note {} +
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/"*
chmod 0755 "$stage/usr/bin/"*

share="$stage/usr/share"
install -D -m 0644 "$packaging/tarnovell.desktop" "$share/applications/tarnovell.desktop"
install -D -m 0644 "$root/resources/tarnovellIcon.png" "$share/icons/hicolor/256x256/apps/tarnovell.png"
mkdir -p "$share/man/man1" "$share/doc/tarnovell"
for page in tarnovell.1 tarnovell-render.1; do
  gzip -9nc "$packaging/$page" >"$share/man/man1/$page.gz"
done
gzip -9nc "$packaging/changelog" >"$share/doc/tarnovell/changelog.Debian.gz"
install -D -m 0644 "$packaging/lintian-overrides" "$share/lintian/overrides/tarnovell"

# The CLAP wrapper's notices belong in the copyright file only when the CLAP plug-in is shipped.
clap_parts=""
[ ! -e "$stage/usr/lib/clap/Tarnovell.clap" ] || clap_parts=$(cat "$packaging/copyright-clap.in")
awk -v parts="$clap_parts" '$0 == "@CLAP_PARTS@" { print parts; next } { print }' "$packaging/copyright.in" \
  >"$share/doc/tarnovell/copyright"

# dpkg-shlibdeps reads the package's name from debian/control of the folder it runs in, and finds
# the package's root by its DEBIAN folder.
mkdir -p "$stage/DEBIAN"
printf 'Source: tarnovell\n\nPackage: tarnovell\nArchitecture: any\n' >"$work/debian/control"
mapfile -t binaries < <(cd "$work" && find debian/tarnovell/usr -type f \( -name '*.so' -o -name '*.clap' -o -path '*/usr/bin/*' \) | sort)
shlibs=$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

installed_size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
sed -e "s/@VERSION@/$package_version/" -e "s/@ARCH@/$arch/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@SHLIBS@/$shlibs/" "$packaging/control.in" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f | LC_ALL=C sort | xargs -d '\n' md5sum) >"$stage/DEBIAN/md5sums"
chmod 0644 "$stage/DEBIAN/"*

# Every file dated by the changelog's entry, so the same build gives the same package.
timestamp=$(dpkg-parsechangelog -l "$packaging/changelog" -S Timestamp)
find "$stage" -exec touch -h -d "@$timestamp" {} +

mkdir -p "$out"
deb="$out/tarnovell_${package_version}_${arch}.deb"
SOURCE_DATE_EPOCH=$timestamp dpkg-deb --root-owner-group --build "$stage" "$deb" >/dev/null
echo "deb: $deb"
