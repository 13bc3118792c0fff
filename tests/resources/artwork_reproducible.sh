#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the artwork generator twice into scratch folders and compares both runs with the
# committed files, byte for byte. Usage: artwork_reproducible.sh PYTHON SOURCE_DIR
set -euo pipefail
python=$1 source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/a" "$tmp/b"
"$python" "$source/tools/make_artwork.py" "$tmp/a"
"$python" "$source/tools/make_artwork.py" "$tmp/b"
status=0
for f in "$tmp"/a/resources/* "$tmp"/a/runtime/controls/icons/*; do
    name=${f#"$tmp/a/"}
    cmp -s "$f" "$tmp/b/$name" || { echo "FAIL: $name differs between two runs"; status=1; }
    cmp -s "$f" "$source/$name" || { echo "FAIL: $name is not what the generator draws"; status=1; }
done
[[ $(ls "$tmp/a/resources" | wc -l) -gt 0 && $(ls "$tmp/a/runtime/controls/icons" | wc -l) -gt 0 ]] ||
    { echo "FAIL: the generator wrote nothing"; exit 1; }
[[ $status -eq 0 ]] && echo "PASS"
exit $status
