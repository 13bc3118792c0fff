# SPDX-License-Identifier: MIT
# The buttons from the keyboard, with real keys: Tab to "Acerca de.." and Enter opens the
# About dialog; there Enter and Esc press "Aceptar" wherever the focus is; Tab to "Cerrar"
# and Enter ends the program with status 0.
source "$(dirname "$0")/lib.sh"
start_x
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/keyboard-fail.png"

start_app
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super
xdotool windowactivate --sync "$main" 2>/dev/null || true

key() { xdotool key "$@"; sleep 0.2; }
visible_about() { timeout 10 xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name '^Acerca de Orvanto$' 2>/dev/null | head -n1; }
wait_active() {
    local i
    for i in $(seq 200); do [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]] && return 0; sleep 0.05; done
    fail "$2 is not the active window"
}
wait_hidden() {
    local i
    for i in $(seq 200); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.05
    done
    fail "$2"
}

# The focus starts on the drive list: folder list, file list, "Acerca de..".
wait_active "$main" "the main window"
key Tab Tab Tab
shot "$main" keyboard-focus-acerca
key Return
about=$(visible_about) || true
[[ -n "$about" ]] || fail "Enter on Acerca de.. did not open the About dialog"
wait_active "$about" "the About dialog"

# Enter and Esc press "Aceptar", with the focus on it and with the focus moved on.
for keys in "Return" "Tab Return" "Tab Escape" "KP_Enter"; do
    key $keys
    wait_hidden "$about" "'$keys' did not hide the About dialog"
    wait_active "$main" "the main window after '$keys' in the About dialog"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after '$keys'"
    # The focus is back on "Acerca de..": Space opens the dialog again.
    key space
    again=$(visible_about) || true
    [[ "$again" == "$about" ]] || fail "Space on Acerca de.. did not show the dialog again"
    wait_active "$about" "the About dialog after Space"
done
key Escape
wait_hidden "$about" "Esc did not hide the About dialog"
wait_active "$main" "the main window"

# One Tab more to "Cerrar": Enter ends the program.
key Tab
shot "$main" keyboard-focus-cerrar
key Return
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "Enter on Cerrar: $EXIT_STATUS"
echo "PASS"
