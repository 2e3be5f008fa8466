#!/usr/bin/env bash
# Checks the MinGW-w64 pieces for a Windows AAX build against an AAX SDK, before the AAX
# plug-in itself is cross-built: every source of the SDK's AAXLibrary and its class factory compile
# with the forced-include prelude, and a DLL linked from them with the .def file exports exactly
# the SDK's seven entry points.
#   scripts/check-aax-mingw.sh AAX_SDK [WORK_DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sdk=$(cd "$1" && pwd)
work=${2:-$(mktemp -d)}
mkdir -p "$work/objects"

prelude="$root/source/formats/aax/AaxMinGWPrelude.h"
def="$root/source/formats/aax/AaxExports.def"
compiler=x86_64-w64-mingw32-g++-posix
flags=(-std=c++17 -O1 -w -include "$prelude" -I "$sdk/Interfaces" -I "$sdk/Interfaces/ACF")

# Stands in for the plug-in's description function, which the SDK's registration code calls.
cat >"$work/description_stub.cpp" <<'STUB'
#include "AAX.h"
class AAX_ICollection;
AAX_Result GetEffectDescriptions (AAX_ICollection*) { return AAX_SUCCESS; }
STUB

sources=("$sdk"/Libs/AAXLibrary/source/*.cpp "$sdk/Interfaces/ACF/CACFClassFactory.cpp" "$sdk/Interfaces/AAX_Exports.cpp"
  "$work/description_stub.cpp")
echo "compiling ${#sources[@]} sources with the prelude"
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'f={}; "$0" "$@" -c "$f" -o "'"$work"'/objects/$(basename "$f" .cpp).o"' "$compiler" "${flags[@]}"

"$compiler" -shared -static -s -o "$work/check.aaxplugin" "$work"/objects/*.o "$def"

exports=$(x86_64-w64-mingw32-objdump -p "$work/check.aaxplugin" \
  | awk '/\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && /^[[:space:]]*\[/ { print $NF; next } table { table = 0 }' \
  | sort)
expected=$(grep -v '^;' "$def" | grep -v EXPORTS | tr -d ' ' | grep . | sort)
echo "exports: $(tr '\n' ' ' <<<"$exports")"
[ "$exports" = "$expected" ] || { echo "FAIL: the exports are not the seven entry points"; exit 1; }
echo "PASS"
