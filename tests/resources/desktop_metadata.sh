#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop entry and the AppStream metadata pass the validators desktops and software
# centres use, name one another, and carry the author and website the build was given.
# Usage: desktop_metadata.sh DESKTOP_ENTRY METAINFO AUTHOR EMAIL WEBSITE
set -euo pipefail
entry=$1 metainfo=$2 author=$3 email=$4 website=$5
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate reports: $out"

# No error and no warning. Each AppStream release adds hints of its own at the info and pedantic
# levels (1.0 asks for a developer tag that 0.16 does not know), which no one file satisfies on
# every release: those are shown, not counted. Each issue is one line "E: id:line: tag ...".
status=0
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) || status=$?
issues=$(grep -E '^[EW]: ' <<<"$out" || true)
[[ $status -eq 0 && -z "$issues" ]] || fail "appstreamcli (status $status) reports: $out"
hints=$(grep -E '^[IP]: ' <<<"$out" || true)
[[ -z "$hints" ]] || echo "appstreamcli's hints, not counted: $hints"

# One XML reader for the values, so that escaped characters are compared as the desktop reads them.
read_xml() {
    python3 - "$metainfo" "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
node = root.find(sys.argv[2])
print(node.text if node is not None else "<missing>")
PY
}
id=$(read_xml id)
[[ $(basename "$entry") == "$id.desktop" ]] || fail "desktop entry $(basename "$entry") is not named after the id $id"
[[ $(basename "$metainfo") == "$id.metainfo.xml" ]] || fail "metainfo $(basename "$metainfo") is not named after the id $id"
[[ $(read_xml "launchable[@type='desktop-id']") == "$id.desktop" ]] || fail "the launchable is not the desktop entry"
[[ $(read_xml developer_name) == "$author" ]] || fail "developer is $(read_xml developer_name), not $author"
[[ $(read_xml update_contact) == "$email" ]] || fail "contact is $(read_xml update_contact), not $email"
[[ $(read_xml "url[@type='homepage']") == "$website" ]] || fail "homepage is $(read_xml "url[@type='homepage']"), not $website"
[[ $(read_xml project_license) == "MIT" ]] || fail "project licence is not MIT"
[[ $(read_xml "content_rating[@type='oars-1.1']") != "<missing>" ]] || fail "no content rating"
# A file manager offers the program for icon files, under both names the type goes by, and
# hands it the one file chosen; a software centre lists the same types.
[[ $(sed -n 's/^MimeType=//p' "$entry") == "image/vnd.microsoft.icon;image/x-icon;" ]] ||
    fail "the entry's types: $(grep '^MimeType=' "$entry" || echo none)"
[[ $(sed -n 's/^Exec=//p' "$entry") == "orvanto %f" ]] || fail "the entry starts: $(grep '^Exec=' "$entry")"
media=$(python3 - "$metainfo" <<'PY'
import sys, xml.etree.ElementTree as ET
print("".join(node.text + ";" for node in ET.parse(sys.argv[1]).getroot().findall("provides/mediatype")))
PY
)
[[ "$media" == "$(sed -n 's/^MimeType=//p' "$entry")" ]] || fail "the metadata's media types: $media"
# Spanish, like every text of the program.
[[ $(read_xml summary) == "Ver archivos de íconos en tres tamaños" ]] || fail "summary is $(read_xml summary)"
echo "PASS"
