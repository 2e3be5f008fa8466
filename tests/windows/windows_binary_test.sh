#!/usr/bin/env bash
# A Windows plug-in file as Windows sees it, read with binary tools rather than by loading it:
#   windows_binary_test.sh FILE EXPORT...
# - a 64-bit PE library;
# - exports exactly the given entry points;
# - imports only Windows' own DLLs (everything else, the C++ runtime included, is linked in);
# - carries the product's version resource.
set -euo pipefail

file=$1
shift
expected_exports=$(printf '%s\n' "$@" | sort)
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

headers=$(x86_64-w64-mingw32-objdump -p "$file")

grep -q '^Magic[[:space:]]*020b' <<<"$headers" || fail "not a PE32+ (64-bit) file"
grep -q '^Characteristics.*DLL' <<<"$headers" || grep -q 'DLL$' <<<"$headers" || fail "not a DLL"

# The export table's names, from the "[Ordinal/Name Pointer] Table" section.
exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ { table = 1; next } table && /^[[:space:]]*\[/ { print $NF; next } table { table = 0 }' \
  <<<"$headers" | sort)
echo "exports: $(tr '\n' ' ' <<<"$exports")"
[ "$exports" = "$expected_exports" ] || fail "exports differ from: $(tr '\n' ' ' <<<"$expected_exports")"

# Every imported DLL must be one that Windows itself provides; Wine's list of them stands in
# for a Windows installation.
windows_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
imports=$(awk '/^[[:space:]]*DLL Name:/ { print tolower($3) }' <<<"$headers" | sort -u)
echo "imports: $(tr '\n' ' ' <<<"$imports")"
[ -n "$imports" ] || fail "no imports found"
for dll in $imports; do
  [ -e "$windows_dlls/$dll" ] || fail "imports $dll, which Windows does not provide"
done

# The version resource, read by a tool of its own; numbers as major.minor.build.revision.
version_info=$(exiftool -s -s -s -f -CompanyName -FileDescription -ProductName -FileVersion -ProductVersion \
  -FileVersionNumber -ProductVersionNumber "$file")
expected_info='VELOR-AUDIO
Tarnovell
Tarnovell
1.0.0
1.0.0
1.0.0.0
0.0.0.0'
paste -d' ' <(printf '%s\n' CompanyName FileDescription ProductName FileVersion ProductVersion \
  FileVersionNumber ProductVersionNumber) <(echo "$version_info") | sed 's/^/version resource: /'
[ "$version_info" = "$expected_info" ] || fail "the version resource differs from:
$expected_info"

[ "$failures" = 0 ] || exit 1
echo "PASS"
