#!/usr/bin/env bash
# make dist's gathering step on the real builds: both platforms' VST 2 files, the Windows VST 3
# bundle, the Debian package, the Windows setup program (windows_installer_under_wine runs it), the
# Windows AAX when the builds have one (a fourth argument, "aax"), their install notes, checksums
# that verify, and no Standalone test application.
#   dist_test.sh MAKE_DIST_SCRIPT LINUX_BUILD WINDOWS_BUILD [aax]
set -euo pipefail

script=$1
linux_build=$2
windows_build=$3
with_aax=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

"$script" "$work/dist" "$linux_build" "$windows_build"

for f in linux-x86_64/VST/Tarnovell.so linux-x86_64/tarnovell_1.0.0-1_amd64.deb linux-x86_64/INSTALL.txt \
  windows-x64/VST/Tarnovell.dll windows-x64/Tarnovell-1.0.0-win64-setup.exe windows-x64/INSTALL.txt; do
  [ -s "$work/dist/$f" ] || fail "missing $f"
done
cmp -s "$work/dist/windows-x64/VST/Tarnovell.dll" "$windows_build/Tarnovell_artefacts/Release/VST/Tarnovell.dll" \
  || fail "the Windows VST 2 file is not the built one"
find "$work/dist" -path '*Standalone*' | grep -q . && fail "the Standalone application was packed"
grep -q 'VST/Tarnovell.dll' "$work/dist/windows-x64/INSTALL.txt" || fail "the Windows notes do not list their files"

# The VST 3 plug-in goes out as its whole bundle folder, which is what users and installers copy.
vst3=VST3/Tarnovell.vst3/Contents/x86_64-win/Tarnovell.vst3
cmp -s "$work/dist/windows-x64/$vst3" "$windows_build/Tarnovell_artefacts/Release/$vst3" \
  || fail "the Windows VST 3 file is not the built one"
[ "$(cd "$work/dist/windows-x64" && find VST3 -type f)" = "$vst3" ] \
  || fail "the Windows VST 3 folder holds more than its bundle's module"
grep -q "$vst3" "$work/dist/windows-x64/INSTALL.txt" || fail "the Windows notes do not list the VST 3 file"
grep -qF '%CommonProgramFiles%\VST3' "$work/dist/windows-x64/INSTALL.txt" \
  || fail "the Windows notes do not say where the VST 3 goes"
grep -q "windows-x64/$vst3\$" "$work/dist/SHA256SUMS" || fail "SHA256SUMS does not list the Windows VST 3 file"

if [ "$with_aax" = aax ]; then
  aax=AAX/Tarnovell.aaxplugin/Contents/x64/Tarnovell.aaxplugin
  cmp -s "$work/dist/windows-x64/$aax" "$windows_build/Tarnovell_artefacts/Release/$aax" \
    || fail "the Windows AAX file is not the built one"
  grep -q "$aax" "$work/dist/windows-x64/INSTALL.txt" || fail "the Windows notes do not list the AAX file"
  grep -qF 'C:\Program Files\Common Files\Avid\Audio\Plug-Ins' "$work/dist/windows-x64/INSTALL.txt" \
    || fail "the Windows notes do not say where the AAX goes"
  grep -q 'unsigned plug-ins' "$work/dist/windows-x64/INSTALL.txt" \
    || fail "the Windows notes do not say that the AAX is unsigned"
fi

(cd "$work/dist" && sha256sum --quiet -c SHA256SUMS) || fail "checksums do not verify"
[ "$(wc -l <"$work/dist/SHA256SUMS")" = "$(cd "$work/dist" && find . -type f ! -name SHA256SUMS | wc -l)" ] \
  || fail "SHA256SUMS does not cover every file"

"$script" "$work/none" "$work" 2>/dev/null && fail "a folder that is no build was accepted"
echo "PASS"
