#!/usr/bin/env bash
# The Windows setup program that make dist builds, run under Wine in a fresh prefix per case, as a
# user would run it silently from a command prompt (through a batch file, so that the command line
# reaches it exactly as typed). After each case's last setup run, the files new in the prefix must
# be exactly the chosen formats' files, with the bytes listed in SHA256SUMS, in their folders, and
# the uninstaller; the uninstall entry must carry the version, the publisher of the plug-in's
# version resource and the size; an installed VST 2 file must load in our VST 2 host from where it
# was put. Then the entry's quiet uninstall command must leave the prefix's files and folders as
# they were before and take the entry away.
#   installer_under_wine_test.sh MAKE_DIST_SCRIPT WINDOWS_BUILD VST2_HOST
# Needs WINE64, WINESERVER and TARNOVELL_WINE_PRISTINE (a prefix never run; wine_prefix.sh).
set -euo pipefail

make_dist=$1
windows_build=$2
vst2_host=$3
work=$(mktemp -d)
# Every case's prefix, made afresh; never the build's shared one, which other tests may be using.
export WINEPREFIX="$work/prefix"
trap '"$WINESERVER" -k 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

started=$(date +%s%N)
"$make_dist" "$work/dist" "$windows_build" >/dev/null
echo "make dist of the Windows build, setup program included: $((($(date +%s%N) - started) / 1000000)) ms"
dist="$work/dist/windows-x64"
setup_name=Tarnovell-1.0.0-win64-setup.exe
[ -s "$dist/$setup_name" ] || fail "make dist made no $setup_name"
grep -q " windows-x64/$setup_name\$" "$work/dist/SHA256SUMS" || fail "SHA256SUMS does not list the setup program"

# Every format the Windows build made must be in the setup program: its dist folder, and the
# folder setup puts it into by default.
declare -A dist_folder=([vst3]=VST3 [vst2]=VST [aax]=AAX)
declare -A default_folder=(
  [vst3]='C:\Program Files\Common Files\VST3'
  [vst2]='C:\Program Files\VSTPlugins'
  [aax]='C:\Program Files\Common Files\Avid\Audio\Plug-Ins')
present=()
for format in vst3 vst2 aax; do
  if [ -d "$windows_build/Tarnovell_artefacts/Release/${dist_folder[$format]}" ]; then
    [ -d "$dist/${dist_folder[$format]}" ] || fail "make dist left out the ${dist_folder[$format]} files"
    present+=("$format")
  fi
done
all=${present[*]}
all_but_vst2=$(printf '%s\n' "${present[@]}" | grep -vx vst2 | paste -sd ' ' || true)
publisher=$(exiftool -s3 -CompanyName "$dist/VST/Tarnovell.dll")
[ -n "$publisher" ] || fail "the VST 2 file has no company name to compare the publisher with"
echo "formats in the setup program: $all; publisher $publisher"

# name | setup command lines, run in turn | formats installed after the last | their VST 2 folder |
# status of the last run | a format chosen but not installed, because a folder of the same name
# takes its file's place before setup runs. An empty format list means nothing is installed.
cases=(
  "every format into its default folder|/S|$all|${default_folder[vst2]}|0"
  'VST 2 alone, into a new folder with spaces|/S /COMPONENTS=vst2 /VST2DIR="C:\My Plugins\VST 2"|vst2|C:\My Plugins\VST 2|0'
  'a reinstall with fewer formats and another VST 2 folder replaces the first|/S;/S /COMPONENTS=vst2 /VST2DIR=C:\Audio\VST2|vst2|C:\Audio\VST2|0'
  'a format it does not hold is refused|/S /COMPONENTS=vst2,lv2|||2'
  'a VST 2 folder that is no full path is refused|/S /VST2DIR=Plugins|||2'
  'an empty choice is refused|/S /COMPONENTS=|||2'
)
if [ -n "$all_but_vst2" ]; then
  cases+=(
    "every format but VST 2|/S /COMPONENTS=${all_but_vst2// /,}|$all_but_vst2||0"
    "a file that cannot be written fails the installation|/S|$all_but_vst2|${default_folder[vst2]}|3|vst2")
fi

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnovell'

unix_path() {
  local path=${1#C:}
  echo "$WINEPREFIX/drive_c${path//\\//}"
}

# Runs a command line the way cmd.exe would from a batch file, and ends with its status.
run_command_line() {
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$work/run.bat"
  "$WINE64" cmd /c "Z:${work//\//\\}\\run.bat" >"$work/run.log" 2>&1
}

# The prefix's files and folders, leaving out Wine's own system folder and the temporary files.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 ! -path './windows*' ! -path './users/*/Temp*' -printf '%y %p\n' | LC_ALL=C sort)
}

registry_value() {
  grep -m1 "^ *$1 " "$work/entry.txt" | sed 's/^ *[^ ]* *[^ ]* *//'
}

checks=0
for case in "${cases[@]}"; do
  IFS='|' read -r name command_lines formats vst2_folder status blocked <<<"$case"
  echo "case: $name"
  "$WINESERVER" -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  cp -a "$TARNOVELL_WINE_PRISTINE" "$WINEPREFIX"
  if [ -n "$blocked" ]; then
    first_file=$(cd "$dist/${dist_folder[$blocked]}" && find . -type f | sed 's|^\./||' | head -n 1)
    mkdir -p "$(unix_path "${default_folder[$blocked]}")/$first_file"
  fi
  snapshot >"$work/before.txt"

  IFS=';' read -ra runs <<<"$command_lines"
  last_status=0
  for command_line in "${runs[@]}"; do
    last_status=0
    run_command_line "\"Z:${dist//\//\\}\\$setup_name\" $command_line" || last_status=$?
  done
  [ "$last_status" = "$status" ] || fail "$name: setup ended with status $last_status, not $status"

  # What the prefix should have gained: every file of each chosen format, and the uninstaller.
  : >"$work/expected.txt"
  for format in $formats; do
    folder=${default_folder[$format]}
    [ "$format" != vst2 ] || folder=$vst2_folder
    (cd "$dist/${dist_folder[$format]}" && find . -type f | sed 's|^\./||') | while IFS= read -r file; do
      installed="$(unix_path "$folder")/$file"
      [ -f "$installed" ] || fail "$name: $file of $format is not in $folder"
      sum=$(sha256sum "$installed" | cut -d' ' -f1)
      grep -qx "$sum  windows-x64/${dist_folder[$format]}/$file" "$work/dist/SHA256SUMS" \
        || fail "$name: $folder\\$file does not have the bytes of dist"
      echo "f ./${installed#"$WINEPREFIX/drive_c/"}" >>"$work/expected.txt"
    done
  done
  if [ -n "$formats" ]; then
    echo "f ./Program Files/VELOR-AUDIO/Tarnovell/Uninstall.exe" >>"$work/expected.txt"
  fi
  snapshot | grep '^f ' >"$work/after.txt" || true
  LC_ALL=C comm -13 <(grep '^f ' "$work/before.txt") "$work/after.txt" >"$work/new.txt"
  LC_ALL=C sort -o "$work/expected.txt" "$work/expected.txt"
  diff "$work/expected.txt" "$work/new.txt" >"$work/diff.txt" \
    || fail "$name: the new files are not those of the chosen formats (< missing, > unexpected):
$(cat "$work/diff.txt")"

  entry_status=0
  "$WINE64" reg query "$key" /reg:64 2>/dev/null | tr -d '\r' >"$work/entry.txt" || entry_status=$?
  if [ -z "$formats" ]; then
    [ "$entry_status" != 0 ] || fail "$name: a refused setup left an uninstall entry"
    checks=$((checks + 1))
    continue
  fi
  [ "$entry_status" = 0 ] || fail "$name: no uninstall entry $key"

  uninstaller='C:\Program Files\VELOR-AUDIO\Tarnovell\Uninstall.exe'
  expected_size=$(find "$dist" -path "$dist/Tarnovell-*" -prune -o -type f -print | while IFS= read -r f; do
    for format in $formats $blocked; do
      [[ "$f" != "$dist/${dist_folder[$format]}/"* ]] || echo "$f"
    done
  done | xargs -d '\n' stat -c %s | { cat; stat -c %s "$(unix_path "$uninstaller")"; } \
    | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
  for pair in "DisplayName|Tarnovell" "DisplayVersion|1.0.0" "Publisher|$publisher" \
    "UninstallString|\"$uninstaller\"" "QuietUninstallString|\"$uninstaller\" /S" \
    "InstallLocation|${uninstaller%\\*}" "NoModify|0x1" "NoRepair|0x1" \
    "EstimatedSize|0x$(printf %x "$expected_size")"; do
    value=$(registry_value "${pair%%|*}")
    [ "$value" = "${pair#*|}" ] || fail "$name: ${pair%%|*} is '$value', not '${pair#*|}'"
  done

  if [[ " $formats " == *" vst2 "* ]]; then
    "$WINE64" "$vst2_host" "$vst2_folder\\Tarnovell.dll" identity 2>&1 | tr -d '\r' >"$work/identity.txt" \
      || fail "$name: the installed VST 2 file does not load: $(cat "$work/identity.txt")"
    # The unique ID is the plug-in code 'Trnv'.
    grep -qx $'uniqueID\t1416785526' "$work/identity.txt" || fail "$name: the loaded plug-in is not Tarnovell"
  fi

  run_command_line "$(registry_value QuietUninstallString)" || fail "$name: the uninstaller failed: $(cat "$work/run.log")"
  # The uninstaller hands over to a copy of itself and returns at once: wait for every process.
  "$WINESERVER" -w
  snapshot >"$work/removed.txt"
  diff "$work/before.txt" "$work/removed.txt" >"$work/diff.txt" \
    || fail "$name: the uninstaller did not restore the files and folders (< gone, > left):
$(cat "$work/diff.txt")"
  "$WINE64" reg query "$key" /reg:64 >/dev/null 2>&1 && fail "$name: the uninstall entry is still there"
  checks=$((checks + 1))
done

"$WINESERVER" -k 2>/dev/null || true
echo "PASS ($checks cases)"
