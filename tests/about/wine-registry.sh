# SPDX-License-Identifier: MIT
# Runs the Windows registry test under wine in a private, throw-away prefix.
# Usage: wine-registry.sh TEST.exe  (no argument: the cross compiler was not found)
set -uo pipefail
exe=${1:-}
if [[ -z "$exe" ]]; then
    echo "SKIP: x86_64-w64-mingw32-g++ (g++-mingw-w64-x86-64) not found; the Windows registry test was not built"
    exit 77
fi
wine=$(command -v wine64 || true)
[[ -z "$wine" && -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64
if [[ -z "$wine" ]]; then
    # script/setup installs wine64 only where the release's archive has it (Debian testing has not).
    echo "SKIP: wine64 is not installed (not in this release's archive?); the Windows registry test cannot run"
    exit 77
fi
wineserver=$(dirname "$wine")/wineserver
[[ -x "$wineserver" ]] || wineserver=$(command -v wineserver || true)

tmp=$(mktemp -d)
cleanup() {
    [[ -n "$wineserver" ]] && WINEPREFIX="$tmp/prefix" "$wineserver" -k >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT

# Everything wine keeps goes into the temporary folder; no window, no add-on installs.
export HOME="$tmp/home" WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME"

# A new prefix takes a while to set up; its chatter is shown only if it fails.
if ! "$wine" wineboot --init >"$tmp/boot.log" 2>&1; then
    cat "$tmp/boot.log"
    echo "FAIL: wine could not set up a prefix"
    exit 1
fi
"$wine" "$exe" 2>"$tmp/stderr.log"
status=$?
if [[ $status -ne 0 ]]; then
    echo "--- wine's output:"
    tail -n 20 "$tmp/stderr.log"
fi
exit $status
