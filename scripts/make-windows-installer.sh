#!/usr/bin/env bash
# Builds the Windows setup program from the plug-in files make-dist.sh gathered for Windows:
#   scripts/make-windows-installer.sh PLATFORM_DIR VERSION
# writes PLATFORM_DIR/Tarnovell-VERSION-win64-setup.exe (packaging/windows/tarnovell.nsi).
# The setup program's lists of files to install and to remove are written here from what
# PLATFORM_DIR holds, so that the uninstaller removes exactly the files the installer put there.
# A format whose folder is missing (VST3/, VST/, AAX/) is left out of the setup program.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
platform_dir=$(cd "$1" && pwd)
version=$2
# Windows version resources take four numbers: the setup program's is VERSION.0.
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-windows-installer: version '$version' is not X.Y.Z" >&2; exit 1; }
publisher=$(sed -n 's/^ *COMPANY_NAME "\(.*\)"$/\1/p' "$root/source/formats/PluginTargets.cmake")
[ -n "$publisher" ] || { echo "make-windows-installer: no COMPANY_NAME in PluginTargets.cmake" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files="$work/files.nsh"

# Writes the install and remove macros of one component: every folder and file under SOURCE, in a
# stable order, placed under the folder the macros are given (ROOT).
component() {
  local id=$1 source=$2 dir file
  if find "$source" ! -type f ! -type d | grep -q .; then
    echo "make-windows-installer: $source holds something that is neither file nor folder" >&2
    exit 1
  fi
  # The names go into the script between quotes, where $ and " would mean something.
  if (cd "$source" && find . -mindepth 1) | LC_ALL=C grep -q '[^A-Za-z0-9._+/ ()-]'; then
    echo "make-windows-installer: a name under $source has a character the setup script cannot hold" >&2
    exit 1
  fi
  local dirs
  dirs=$(cd "$source" && find . -type d | sed 's|^\.||' | LC_ALL=C sort)
  {
    echo "!define TARNOVELL_HAS_$id"
    echo "!macro TarnovellInstall_$id ROOT"
    while IFS= read -r dir; do
      echo "  SetOutPath \"\${ROOT}${dir//\//\\}\""
      (cd "$source$dir" && find . -maxdepth 1 -type f | sed 's|^\./||' | LC_ALL=C sort) | while IFS= read -r file; do
        echo "  File \"$source$dir/$file\""
      done
    done <<<"$dirs"
    echo "!macroend"
    echo "!macro TarnovellRemove_$id ROOT"
    # A file in use (a host still running) goes when Windows restarts, rather than never.
    (cd "$source" && find . -type f | sed 's|^\.||' | LC_ALL=C sort) | while IFS= read -r file; do
      echo "  Delete /REBOOTOK \"\${ROOT}${file//\//\\}\""
    done
    # A folder sorts after its parent, so the reverse order empties children first. The root itself
    # is left to the setup script, which knows whether it made it.
    LC_ALL=C sort -r <<<"$dirs" | while IFS= read -r dir; do
      [ -z "$dir" ] || echo "  RMDir \"\${ROOT}${dir//\//\\}\""
    done
    echo "!macroend"
  } >>"$files"
}

: >"$files"
components=()
for entry in vst3:VST3 vst2:VST aax:AAX; do
  if [ -d "$platform_dir/${entry#*:}" ]; then
    component "${entry%%:*}" "$platform_dir/${entry#*:}"
    components+=("${entry%%:*}")
  fi
done
[ ${#components[@]} -gt 0 ] || { echo "make-windows-installer: no plug-in folder in $platform_dir" >&2; exit 1; }
# The names /COMPONENTS= accepts, for the message that refuses any other.
(IFS=,; echo "!define TARNOVELL_COMPONENTS \"${components[*]}\"") >>"$files"

makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DFILES=$files" "-DLICENSE=$root/LICENSE" \
  "-DOUTFILE=$platform_dir/Tarnovell-$version-win64-setup.exe" \
  "$root/packaging/windows/tarnovell.nsi"
