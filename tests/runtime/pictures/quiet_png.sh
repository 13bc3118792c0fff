#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Icons whose PNG makes libpng warn are read without a word on the terminal, while the
# same bytes through Qt's PNG reader do warn, and the program's own messages still pass.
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
files=("$work/deep-entry.ico" "$work/plain-png.ico" "$work/common-entry.ico")
# The other libraries' icon with an old sRGB profile, when the shared fixtures are there.
[[ -n "$shared" && -f "$shared/ico-fixtures/pillow/pillow.ico" ]] && files+=("$shared/ico-fixtures/pillow/pillow.ico")

for file in "${files[@]}"; do
    name=$(basename "$file")
    # Through Qt's reader straight, libpng warns about this very file...
    "$probe" qt "$file" >"$work/qt.out" 2>"$work/qt.err"
    grep -q ': 1$' "$work/qt.out" || fail "$name: Qt's reader did not read it"
    grep -q 'libpng warning: iCCP' "$work/qt.err" || fail "$name: libpng did not warn (the test proves nothing)"
    # ...and as the program reads it, five times as a click does, nothing is said about it.
    "$probe" load "$file" "$file" "$file" "$file" "$file" >"$work/load.out" 2>"$work/load.err"
    [[ $(grep -c ': [1-9][0-9]*$' "$work/load.out") -eq 5 ]] || fail "$name: not read five times: $(cat "$work/load.out")"
    if grep -v -e '^probe: done$' -e '^libpng warning: said by the program itself$' "$work/load.err" | grep -q .; then
        fail "$name: the terminal was not quiet: $(cat "$work/load.err")"
    fi
    grep -q '^probe: done$' "$work/load.err" || fail "$name: the program's own warning was hidden"
    grep -q '^libpng warning: said by the program itself$' "$work/load.err" ||
        fail "$name: a warning outside a picture read was hidden"
    echo "ok: $name"
done
