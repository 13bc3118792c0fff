# SPDX-License-Identifier: MIT
# On a Wayland desktop with no X server at all (weston's headless backend, no DISPLAY) the
# program starts on Qt's Wayland plugin by itself: its main window is shown, a file chosen
# in it (through AT-SPI, as a screen reader chooses it) shows in the title and the count,
# and it ends when the compositor goes. Without Qt's Wayland plugin it says in one line what
# to install, and with a Wayland display nobody serves it says so, both with status 1.
source "$(dirname "$0")/lib.sh"
# Run by hand, the platform plugins of the Qt that qtpaths6 names.
if [[ -z "${ORVANTO_QT_PLATFORM_PLUGINS:-}" ]] && command -v qtpaths6 >/dev/null; then
    ORVANTO_QT_PLATFORM_PLUGINS="$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms"
fi
: "${ORVANTO_QT_PLATFORM_PLUGINS:?the folder of the Qt platform plugins}"
unset QT_QPA_PLATFORM

step "the program on weston"
start_weston
start_accessibility_bus
mkdir "$E2E_TMP/iconos"
cp "$ORVANTO_SOURCE/resources/box.ico" "$E2E_TMP/iconos/"
start_app "$E2E_TMP/iconos"
/usr/bin/python3 "$(dirname "$0")/atspi_choose.py" "$APP_PID" box.ico >"$E2E_TMP/walk.log" 2>&1 ||
    fail "through AT-SPI: $(cat "$E2E_TMP/walk.log")"
expected="TITLE Orvanto   Versión 1.0.8
SIZE 345x218
TITLE Orvanto - Versión 1.0.8 box.ico
COUNT 1 ìconos."
[[ "$(cat "$E2E_TMP/walk.log")" == "$expected" ]] || fail "read through AT-SPI: $(cat "$E2E_TMP/walk.log")"
# A picture of the desktop as weston shows it, for whoever looks at the test's results.
if [[ -n "${E2E_SHOT_DIR:-}" ]]; then
    (cd "$E2E_TMP" && timeout 20 weston-screenshooter >/dev/null 2>&1 && mv wayland-screenshot-*.png "$E2E_SHOT_DIR/wayland.png") || true
fi
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended on Wayland"
step "the compositor goes away"
# The compositor goes away: the program ends, and does not hang.
kill "$WESTON_PID"
wait_exit "$APP_PID" "$E2E_PATIENCE"
[[ "$EXIT_STATUS" != running ]] || fail "the program still runs after the compositor went away"

# Refused at once, in one line that names the reason, with status 1.
check_refused() {
    local what=$1 pattern=$2
    shift 2
    local status=0
    "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    [[ $status -eq 1 ]] || fail "$what: exit status $status: $(cat "$E2E_TMP/err")"
    [[ $(wc -l <"$E2E_TMP/err") -eq 1 && ! -s "$E2E_TMP/out" ]] || fail "$what: expected one line, got: $(cat "$E2E_TMP/err")"
    grep -q "$pattern" "$E2E_TMP/err" || fail "$what: $(cat "$E2E_TMP/err")"
}
step "refused at once"
check_refused "a Wayland display nobody serves" "pantalla Wayland nadie" \
    env WAYLAND_DISPLAY=nadie timeout 10 "$ORVANTO_BIN"

# Without Qt's Wayland plugin: the platform plugins' folder seen without it, in a mount
# namespace of the program's own, so that nothing outside the test changes.
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here to hide Qt's Wayland plugin"
    exit 77
fi
mkdir "$E2E_TMP/platforms"
find "$ORVANTO_QT_PLATFORM_PLUGINS" -maxdepth 1 -type f ! -name '*wayland*' -exec cp {} "$E2E_TMP/platforms/" \;
check_refused "no Wayland plugin" "qt6-wayland" \
    env WAYLAND_DISPLAY=nadie timeout 10 unshare -m --propagation private sh -c \
    'mount --bind "$1" "$2" && exec "$3"' sh "$E2E_TMP/platforms" "$ORVANTO_QT_PLATFORM_PLUGINS" "$ORVANTO_BIN"
echo "PASS"
