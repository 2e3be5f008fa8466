#!/usr/bin/env bash
# The Debian package of make dist, built from the real build: lintian has nothing to report, and
# dpkg installs it into a throw-away root whose database is a copy of this machine's, so that its
# dependencies and file conflicts are checked against what is really installed. From there lilv,
# Ardour's scanners and Qtractor's find the plug-ins in the system folders, the renderer runs from
# /usr/bin, a second install replaces the first, and removing it leaves nothing of it behind.
#   debian_package_test.sh MAKE_DEB_SCRIPT BUILD_DIR PLUGIN_URI
set -euo pipefail

script=$1
build_dir=$2
uri=$3
tests=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# The CLAP plug-in is built only when its wrapper library's sources are present.
clap_built=absent
[ ! -e "$build_dir/Tarnovell_artefacts/Release/CLAP/Tarnovell.clap" ] || clap_built=present

"$script" "$build_dir" "$work/out" >/dev/null
deb=$(find "$work/out" -name '*.deb')
[ "$(basename "$deb")" = tarnovell_1.0.0-1_amd64.deb ] || fail "the package is named $(basename "$deb")"

# Read whole before searching: with pipefail, grep -q leaving early could fail the writer on a closed pipe.
report=$(lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
[ -z "$report" ] || fail "lintian reports:"$'\n'"$report"

control=$(dpkg-deb -f "$deb")
# dpkg-shlibdeps's share (the C and C++ libraries, the audio and image ones) and the X libraries
# the framework opens at run time, which no tool can read from the binaries.
for dependency in 'libc6 (>= ' 'libstdc++6 (>= ' 'libasound2 (>= ' 'libpng16-16 (>= ' libx11-6 libxext6; do
  grep -q "^Depends:.*$dependency" <<<"$control" || fail "Depends lacks $dependency"
done
contents=$(dpkg-deb -c "$deb")
! grep -qi aax <<<"$contents" || fail "the Linux AAX test build was packed"
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/tarnovell/copyright)
grep -q '^License: GPL-3$' <<<"$copyright" || fail "the copyright file does not give the GPL v3"
! grep -qi aax <<<"$copyright" || fail "the copyright file names the AAX SDK, which is not shipped"
clap_notice=absent
! grep -q '^Files: clap-juce-extensions/' <<<"$copyright" || clap_notice=present
[ "$clap_notice" = "$clap_built" ] || fail "the CLAP wrapper's notice is $clap_notice, the CLAP plug-in $clap_built"

root="$work/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
cp /var/lib/dpkg/info/*.list "$admin/info/"
# Its own log too: with --root, dpkg would still write to this machine's /var/log/dpkg.log.
dpkg=(dpkg "--root=$root" "--log=$work/dpkg.log")
[ "$(id -u)" = 0 ] || dpkg=(fakeroot "${dpkg[@]}" --force-not-root)

"${dpkg[@]}" -i "$deb" >/dev/null
# Twice: installing over an installation replaces it file for file.
"${dpkg[@]}" -i "$deb" >/dev/null

clap=()
[ "$clap_built" = absent ] || clap=(./usr/lib/clap/Tarnovell.clap)
expected=$(printf '%s\n' \
  ./usr/bin/tarnovell \
  ./usr/bin/tarnovell-render \
  "${clap[@]}" \
  ./usr/lib/lv2/Tarnovell.lv2/dsp.ttl \
  ./usr/lib/lv2/Tarnovell.lv2/libTarnovell.so \
  ./usr/lib/lv2/Tarnovell.lv2/manifest.ttl \
  ./usr/lib/lv2/Tarnovell.lv2/ui.ttl \
  ./usr/lib/vst/Tarnovell.so \
  ./usr/lib/vst3/Tarnovell.vst3/Contents/x86_64-linux/Tarnovell.so \
  ./usr/share/applications/tarnovell.desktop \
  ./usr/share/doc/tarnovell/changelog.Debian.gz \
  ./usr/share/doc/tarnovell/copyright \
  ./usr/share/icons/hicolor/256x256/apps/tarnovell.png \
  ./usr/share/lintian/overrides/tarnovell \
  ./usr/share/man/man1/tarnovell-render.1.gz \
  ./usr/share/man/man1/tarnovell.1.gz | LC_ALL=C sort)
installed=$(cd "$root" && find . -path ./var -prune -o -type f -print | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$installed") || true
  fail "installed files"
fi

"$root/usr/bin/tarnovell-render" --help | grep -q '^usage: tarnovell-render' \
  || fail "the installed renderer's --help"
"$root/usr/bin/tarnovell-render" --version | grep -qx 'tarnovell-render 1.0.0' || fail "the installed renderer's --version"

LV2_PATH="$root/usr/lib/lv2" lv2ls | grep -qx "$uri" || fail "lv2ls does not list the plug-in in /usr/lib/lv2"
info=$(LV2_PATH="$root/usr/lib/lv2" lv2info "$uri")
grep -q "Binary:.*$root/usr/lib/lv2/Tarnovell.lv2/libTarnovell.so" <<<"$info" \
  || fail "lilv does not load the plug-in from /usr/lib/lv2"

bash "$tests/vst3/ardour_vst3_scan_test.sh" "$root/usr/lib/vst3/Tarnovell.vst3/Contents/x86_64-linux/Tarnovell.so" \
  || fail "Ardour's VST 3 scanner refuses the installed bundle"
bash "$tests/vst2/ardour_scan_test.sh" "$root/usr/lib/vst/Tarnovell.so" \
  || fail "Ardour's VST 2 scanner refuses the installed plug-in"
if [ ${#clap[@]} -gt 0 ]; then
  bash "$tests/support/qtractor_scan.sh" CLAP "$root/usr/lib/clap/Tarnovell.clap" \
    "CLAP|Tarnovell|2:2|0:0|4:0|GUI,EXT,RT|$root/usr/lib/clap/Tarnovell.clap|0|" \
    || fail "Qtractor's scanner refuses the installed CLAP plug-in"
fi

"${dpkg[@]}" -r tarnovell >/dev/null
if dpkg-query "--admindir=$admin" -W -f='${db:Status-Status}' tarnovell 2>/dev/null | grep -qv '^not-installed$'; then
  fail "the package database still lists the package after removal"
fi
left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print)
[ -z "$left" ] || fail "removal left files behind:"$'\n'"$left"
# Folders may stay only where another package of this machine owns them.
while read -r folder; do
  dpkg-query "--admindir=$admin" -S "${folder#.}" >/dev/null 2>&1 || fail "removal left the folder ${folder#.}"
done < <(cd "$root" && find . -mindepth 1 -path ./var -prune -o -type d -print)
echo PASS
