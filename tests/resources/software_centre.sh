#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a software centre gets from an installed tree: `appstreamcli compose` takes the
# component with no error or warning, and the catalogue it writes holds the program with its
# icons, each cached at the size it is listed at.
# Usage: software_centre.sh ROOT                 (an unpacked package)
#        software_centre.sh --install CMAKE BUILD (the build tree, installed into a scratch root)
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
if [[ $1 == --install ]]; then
    root="$tmp/root"
    "$2" --install "$3" --prefix "$root/usr" >/dev/null
else
    root=$1
fi

status=0
report=$(appstreamcli compose --no-net --no-color --print-report=full --origin=orvanto \
    --result-root="$tmp/out" --hints-dir="$tmp/hints" "$root" 2>&1) || status=$?
# Judged by errors and warnings: the informational hints differ between releases.
report=$(sed 's/\x1b\[[0-9;]*m//g' <<<"$report")
problems=$(grep -E '^ *(E|W): ' <<<"$report" || true)
[[ $status -eq 0 && -z "$problems" ]] || fail "compose (status $status): $report"

catalogue=$(find "$tmp/out" -path '*/xml/orvanto.xml*' -type f | head -n1)
[[ -n "$catalogue" ]] || fail "no catalogue written: $(cd "$tmp/out" && find . -type f)"
icons_dir=$(dirname "$(dirname "$catalogue")")/icons/orvanto
python3 - "$catalogue" "$icons_dir" <<'PY' || exit 1
import gzip, struct, sys, xml.etree.ElementTree as ET

path, icons = sys.argv[1], sys.argv[2]
data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
components = ET.fromstring(data).findall("component")
def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)
ids = [c.findtext("id") for c in components]
if ids != ["org.example.orvanto"]:
    fail("catalogue components: %r" % ids)
component = components[0]
if component.findtext("name") != "Orvanto":
    fail("component name %r" % component.findtext("name"))
cached = {}
for icon in component.findall("icon"):
    if icon.get("type") == "cached":
        cached[int(icon.get("width"))] = icon.text
stock = [i.text for i in component.findall("icon") if i.get("type") == "stock"]
if stock != ["orvanto"]:
    fail("stock icon %r" % stock)
# Software centres want 64 px at least, and draw 128 px on high-density screens.
for size in (64, 128):
    if size not in cached:
        fail("no %d px icon in the catalogue, only %r" % (size, sorted(cached)))
# Each cached icon is written where the catalogue says; a PNG (what older composers write) is
# checked for its size, another format (newer ones write JPEG XL) for being a picture at all.
for size, name in sorted(cached.items()):
    picture = "%s/%dx%d/%s" % (icons, size, size, name)
    try:
        head = open(picture, "rb").read(24)
    except OSError:
        fail("catalogue names %s, which compose did not write" % picture)
    if head[:8] == b"\x89PNG\r\n\x1a\n":
        if struct.unpack(">II", head[16:24]) != (size, size):
            fail("%s is not a %d px PNG" % (picture, size))
    elif len(head) < 12:
        fail("%s is no picture" % picture)
PY
echo "PASS"
