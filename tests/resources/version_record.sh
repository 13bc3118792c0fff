#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compiles the Windows resource script and reads the compiled record back: the numeric
# version, the Spanish string table in UTF-16, its texts and the two-image program icon.
# Usage: version_record.sh WINDRES RC_FILE VERSION (major.minor.revision)
set -euo pipefail
windres=$1 rc=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

IFS=. read -r major minor revision <<<"$version"
# Major, a point, Minor in two digits, a point, Revision in four digits.
text=$(printf '%d.%02d.%04d' "$major" "$minor" "$revision")

# Compiled from elsewhere, as a build does: the icon is found beside the script.
(cd "$tmp" && "$windres" -J rc -O coff "$rc" -o "$tmp/record.o") || fail "the script does not compile"
(cd "$tmp" && "$windres" -J rc -O res "$rc" -o "$tmp/record.res")
"$windres" -J res -O rc -i "$tmp/record.res" -o "$tmp/back.rc"
back=$(tr -d '\r' <"$tmp/back.rc")

has() { grep -qF -- "$1" <<<"$back" || fail "compiled record lacks: $1"; }
has "FILEVERSION $major, $minor, 0, $revision"
has "PRODUCTVERSION $major, $minor, 0, $revision"
has 'BLOCK "0C0A04B0"'
has 'VALUE "Translation", 0xc0a, 1200'
has "VALUE \"FileVersion\", \"$text\""
has "VALUE \"ProductVersion\", \"$text\""
has 'VALUE "ProductName", "Orvanto"'
has 'VALUE "InternalName", "Orvanto"'
has 'VALUE "OriginalFilename", "Orvanto.exe"'
has 'FILETYPE 0x1'
# The record is Spanish (Spain) throughout.
grep -q 'LANGUAGE 10, 3' <<<"$back" || fail "resources not marked Spanish (Spain)"
! grep -q 'LANGUAGE 9, 1' <<<"$back" || fail "a resource is left in English"
# The executable's icon: one group of a 32 x 32 and a 16 x 16 image, 8 bits each.
has 'Has 2 elements.'
grep -q '"\\040\\040\\000\\000", 1, 8,' <<<"$back" || fail "no 32 x 32 8-bit image in the icon group"
grep -q '"\\020\\020\\000\\000", 1, 8,' <<<"$back" || fail "no 16 x 16 8-bit image in the icon group"
echo "PASS"
