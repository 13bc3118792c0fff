#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Icons and a plain PNG file of every PNG kind, each with chunks and damage that libpng warns
# about, are read without a word on the terminal, while the program's own messages still pass.
# Usage: quiet_png.sh PROBE [SHARED_DIR]
set -euo pipefail
probe=$1
shared=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" # Qt's own remark about a missing one is not the point here
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; exit 1; }

"$probe" write "$work"
files=("$work"/*.ico)
[[ ${#files[@]} -ge 6 ]] || fail "the probe wrote ${#files[@]} files"
# The other libraries' icon with an old sRGB profile, when the shared fixtures are there.
[[ -n "$shared" && -f "$shared/ico-fixtures/pillow/pillow.ico" ]] && files+=("$shared/ico-fixtures/pillow/pillow.ico")

for file in "${files[@]}"; do
    name=$(basename "$file")
    # As the program reads it, five times as a click does: read each time, nothing said.
    "$probe" load "$file" "$file" "$file" "$file" "$file" >"$work/load.out" 2>"$work/load.err"
    [[ $(grep -c ': [1-9][0-9]*$' "$work/load.out") -eq 5 ]] || fail "$name: not read five times: $(cat "$work/load.out")"
    if grep -v -e '^probe: done$' "$work/load.err" | grep -q .; then
        fail "$name: the terminal was not quiet: $(cat "$work/load.err")"
    fi
    grep -q '^probe: done$' "$work/load.err" || fail "$name: the program's own warning did not reach the terminal"
    echo "ok: $name"
done
