# SPDX-License-Identifier: MIT
# A window the user minimised (openbox lets the user do it despite the hints) comes back
# when it is shown: "Acerca de.." restores the minimised About dialog, which has no task-bar
# entry to bring it back by, and a click on the normal preview the minimised test window.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/restore-fail.png"

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
convert -size 32x32 xc:orange "ICO:$icons/naranja.ico"
start_app "$icons"
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super

find_shown() { timeout 10 xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n1; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_minimised() {
    local i
    for i in $(seq 200); do
        [[ "$(xprop -id "$1" _NET_WM_STATE)" == *_NET_WM_STATE_HIDDEN* ]] && ! viewable "$1" && return 0
        sleep 0.05
    done
    fail "$2 was not minimised: $(xprop -id "$1" _NET_WM_STATE)"
}
wait_restored() {
    local i
    for i in $(seq 200); do
        [[ "$(xprop -id "$1" _NET_WM_STATE)" != *_NET_WM_STATE_HIDDEN* ]] && viewable "$1" &&
            [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]] && return 0
        sleep 0.05
    done
    fail "$2 did not come back: $(xprop -id "$1" _NET_WM_STATE), $(xwininfo -id "$1" | grep 'Map State'), active $(xdotool getactivewindow 2>/dev/null)"
}

# The About dialog, minimised, then "Acerca de.." (120,184 65 x 25) once more.
click_in "$main" 152 196
about=$(find_shown '^Acerca de Orvanto$') || true
[[ -n "$about" ]] || fail "no About dialog"
xdotool windowminimize --sync "$about" 2>/dev/null || xdotool windowminimize "$about"
wait_minimised "$about" "the About dialog"
click_in "$main" 152 196
wait_restored "$about" "the minimised About dialog"
shot "$about" restored-about
xdotool key Escape

# The test window: an icon chosen in the file list (208,112), then the normal preview
# (24,48 33 x 33) opens it; minimised, the same click brings it back.
click_in "$main" 240 120
wait_title "$main" "Orvanto - Versión 1.0.8 naranja.ico"
click_in "$main" 40 64
prueba=$(find_shown '^Prueba$') || true
[[ -n "$prueba" ]] || fail "no test window"
xdotool windowminimize --sync "$prueba" 2>/dev/null || xdotool windowminimize "$prueba"
wait_minimised "$prueba" "the test window"
xdotool windowactivate --sync "$main" 2>/dev/null || true
# A second click on the image within the double-click time would be its double click.
sleep 0.6
click_in "$main" 40 64
wait_restored "$prueba" "the minimised test window"
shot "$prueba" restored-prueba
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
