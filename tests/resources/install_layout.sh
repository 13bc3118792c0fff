#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the built project into a scratch prefix and checks that a desktop finds the
# program there: the executable, its desktop entry, the program icon in the hicolor theme, the
# AppStream metadata and the manual page, and that nothing else is installed.
# Usage: install_layout.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$tmp/usr" >/dev/null
[[ -x "$tmp/usr/bin/orvanto" ]] || fail "no program in bin/"
entry="$tmp/usr/share/applications/org.example.orvanto.desktop"
[[ -f "$entry" ]] || fail "no desktop entry"
[[ $(head -n1 "$entry") == "[Desktop Entry]" ]] || fail "desktop entry has no group header"
for line in "Type=Application" "Name=Orvanto" "Exec=orvanto %f" "Icon=orvanto" "Terminal=false" \
    "MimeType=image/vnd.microsoft.icon;image/x-icon;"; do
    grep -qx "$line" "$entry" || fail "desktop entry lacks $line"
done
for size in 16 32 48 64 128 256; do
    icon="$tmp/usr/share/icons/hicolor/${size}x${size}/apps/orvanto.png"
    [[ -f "$icon" ]] || fail "no ${size}x${size} icon"
    # PNG signature, then the IHDR chunk with width and height.
    [[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n') == "89504e470d0a1a0a" ]] || fail "$icon is not a PNG"
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8}')
    [[ "$dims" == "${size}x${size}" ]] || fail "$icon is $dims"
done
svg="$tmp/usr/share/icons/hicolor/scalable/apps/orvanto.svg"
[[ -f "$svg" ]] || fail "no scalable icon"
python3 - "$svg" <<'PY' || fail "$svg is not a square SVG picture"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
view = root.get("viewBox", "").split()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" and len(view) == 4 and view[2] == view[3] else 1)
PY
[[ -f "$tmp/usr/share/metainfo/org.example.orvanto.metainfo.xml" ]] || fail "no AppStream metadata"
[[ -f "$tmp/usr/share/man/man1/orvanto.1" ]] || fail "no manual page"
installed=$(cd "$tmp" && find . -type f | sort | tr '\n' ' ')
expected="./usr/bin/orvanto ./usr/share/applications/org.example.orvanto.desktop \
./usr/share/icons/hicolor/128x128/apps/orvanto.png ./usr/share/icons/hicolor/16x16/apps/orvanto.png \
./usr/share/icons/hicolor/256x256/apps/orvanto.png ./usr/share/icons/hicolor/32x32/apps/orvanto.png \
./usr/share/icons/hicolor/48x48/apps/orvanto.png ./usr/share/icons/hicolor/64x64/apps/orvanto.png \
./usr/share/icons/hicolor/scalable/apps/orvanto.svg ./usr/share/man/man1/orvanto.1 ./usr/share/metainfo/org.example.orvanto.metainfo.xml "
[[ "$installed" == "$expected" ]] || fail "installed: $installed"
echo "PASS"
