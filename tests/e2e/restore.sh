# SPDX-License-Identifier: MIT
# A window the user minimised (openbox lets the user do it despite the hints) comes back
# when it is shown: "Acerca de.." restores the minimised About dialog, which has no task-bar
# entry to bring it back by, and a click on the normal preview the minimised test window.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
convert -size 32x32 xc:orange "ICO:$icons/naranja.ico"
start_main "$icons"

minimised() {
    E2E_SEEN="$(xprop -id "$1" _NET_WM_STATE), $(xwininfo -id "$1" | grep 'Map State')"
    [[ "$(xprop -id "$1" _NET_WM_STATE)" == *_NET_WM_STATE_HIDDEN* ]] && ! viewable "$1"
}
restored() {
    E2E_SEEN="$(xprop -id "$1" _NET_WM_STATE), $(xwininfo -id "$1" | grep 'Map State'), active $(xdotool getactivewindow 2>/dev/null)"
    [[ "$(xprop -id "$1" _NET_WM_STATE)" != *_NET_WM_STATE_HIDDEN* ]] && viewable "$1" && is_active "$1"
}

step "the About dialog minimised"
# The About dialog, minimised, then "Acerca de.." (120,184 65 x 25) once more.
click_in "$MAIN" 152 196
wait_window about '^Acerca de Orvanto$' "the About dialog after Acerca de.."
xdotool windowminimize "$about"
wait_until "$E2E_PATIENCE" "the About dialog minimised" minimised "$about"
click_in "$MAIN" 152 196
wait_until "$E2E_PATIENCE" "the minimised About dialog back, in front" restored "$about"
shot "$about" restored-about
xdotool key Escape
wait_hidden "$about" "Esc did not hide the About dialog"

# The test window: an icon chosen in the file list (208,112), then the normal preview
# (24,48 33 x 33) opens it; minimised, the same click brings it back.
step "the test window minimised"
click_in "$MAIN" 240 120
wait_title "$MAIN" "Orvanto - Versión 1.0.8 naranja.ico"
click_in "$MAIN" 40 64
wait_window prueba '^Prueba$' "the test window after a click on the preview"
xdotool windowminimize "$prueba"
wait_until "$E2E_PATIENCE" "the test window minimised" minimised "$prueba"
activate "$MAIN" "the main window"
# A second click on the image within the double-click time would be its double click.
outlast_toolkit_interval
click_in "$MAIN" 40 64
wait_until "$E2E_PATIENCE" "the minimised test window back, in front" restored "$prueba"
shot "$prueba" restored-prueba
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
