# SPDX-License-Identifier: MIT
# No window of the program can be maximised, though openbox offers it: a maximise in both
# directions or in one, asked for by a command (wmctrl) or by the title bar's maximise button
# (openbox's left button maximises both ways, the middle one vertically, the right one
# horizontally), is taken back, and each window keeps the size and the place it had and is
# left maximised in no direction. That the maximise did happen is seen in the window's
# configure events, recorded by xev, so a click that misses the button cannot pass.
source "$(dirname "$0")/lib.sh"
start_x
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/maximise-fail.png"

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
convert -size 32x32 xc:red "ICO:$icons/rojo.ico"
start_app "$icons"
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super
screen_w=$(xwininfo -root | awk '/Width:/ {print $2}')
screen_h=$(xwininfo -root | awk '/Height:/ {print $2}')

# "X Y WIDTH HEIGHT" of the client area.
geometry_of() { echo "$(client_origin "$1") $(client_size "$1" | tr x ' ')"; }
state_of() { xprop -id "$1" _NET_WM_STATE; }

# Whether the window's configure events, since the log was last emptied, show it as wide
# (or as tall, $2 = height) as the screen, less a frame.
was_stretched() {
    local win=$1 side=$2 full=$screen_w
    [[ "$side" == height ]] && full=$screen_h
    awk -v side="$side" -v full="$full" '/ConfigureNotify/ {c = 1}
        c && match($0, side " [0-9]+") { if (substr($0, RSTART + length(side) + 1, RLENGTH - length(side) - 1) + 40 >= full) found = 1 }
        END { exit !found }' "$E2E_TMP/xev-$win.log"
}

# Waits up to 10 s until the window is maximised in no direction and stands where it stood;
# with $4 (width or height), the maximise must have stretched the window that way meanwhile.
expect_kept() {
    local win=$1 before=$2 what=$3 stretched=${4:-} i
    for i in $(seq 200); do
        ! state_of "$win" | grep -q MAXIMIZED && [[ "$(geometry_of "$win")" == "$before" ]] && break
        sleep 0.05
    done
    ! state_of "$win" | grep -q MAXIMIZED || fail "$what: still maximised ($(state_of "$win"))"
    [[ "$(geometry_of "$win")" == "$before" ]] || fail "$what: at $(geometry_of "$win"), was at $before"
    if [[ -n "$stretched" ]]; then
        was_stretched "$win" "$stretched" ||
            fail "$what: the window's $stretched never reached the screen's (the maximise did not reach it)"
    fi
    : >"$E2E_TMP/xev-$win.log"
}

# The maximise button of openbox's default title layout (icon, label, then iconify,
# maximise, close at the right end): a click with button $2 at its centre, found from the
# frame's extents.
click_maximise_button() {
    local win=$1 button=$2 ox oy w h left right top bottom
    read -r ox oy w h <<<"$(geometry_of "$win")"
    read -r left right top bottom <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    local pitch=$((top - 4)) frame_right=$((ox + w + right))
    xdotool mousemove $((frame_right - right - 2 - pitch - pitch / 2)) $((oy - top / 2)) click "$button"
    sleep 0.3 # the press and release reach openbox before the pointer leaves the button
    xdotool mousemove 0 0
}

# Starts recording the window's configure events, for was_stretched.
record_configures() {
    xev -id "$1" -event structure >"$E2E_TMP/xev-$1.log" 2>&1 &
    E2E_PIDS+=("$!")
    sleep 1 # xev has chosen its events
}

# Every way of maximising, on a window that openbox lets maximise. $3: "button" where the
# window's title bar has openbox's maximise button.
check_window() {
    local win=$1 name=$2 with_button=${3:-} before states how stretched
    record_configures "$win"
    before=$(geometry_of "$win")
    for states in maximized_vert,maximized_horz maximized_vert maximized_horz; do
        stretched=width
        [[ "$states" == maximized_vert ]] && stretched=height
        wmctrl -i -r "$win" -b "add,$states"
        expect_kept "$win" "$before" "$name, $states by wmctrl" "$stretched"
    done
    shot "$win" "maximise-$name-after-wmctrl"
    [[ -n "$with_button" ]] || return 0
    for how in "1 width" "2 height" "3 width"; do
        read -r button stretched <<<"$how"
        wmctrl -i -a "$win"
        sleep 0.3 # raised above the other windows before its title bar is clicked
        click_maximise_button "$win" "$button"
        expect_kept "$win" "$before" "$name, maximised by button $button of its title bar" "$stretched"
    done
}

# Placed away from the corner, so that a window put back at the top left would be seen.
wmctrl -i -r "$main" -e 0,150,120,-1,-1
sleep 0.5 # openbox has moved it
check_window "$main" main button

# The test window, from the normal preview once an icon is chosen.
click_in "$main" 240 120
wait_title "$main" "Orvanto - Versión 1.0.8 rojo.ico"
click_in "$main" 40 64
test_win=$(find_window "$APP_PID" '^Prueba$') || true
[[ -n "$test_win" ]] || fail "the test window did not appear"
sleep 0.3 # placed by openbox
check_window "$test_win" test button

# The About dialog: of fixed size, so openbox offers no maximise at all and draws no button;
# asked all the same, it must stay as it is.
click_in "$main" 152 196
about=$(find_window "$APP_PID" '^Acerca de Orvanto$') || true
[[ -n "$about" ]] || fail "the About dialog did not appear"
sleep 0.3 # placed by openbox
before=$(geometry_of "$about")
for states in maximized_vert,maximized_horz maximized_vert maximized_horz; do
    wmctrl -i -r "$about" -b "add,$states"
    sleep 0.5 # time for openbox to act on it, had it taken the request
    expect_kept "$about" "$before" "About dialog, $states by wmctrl"
done

# Every window still takes input: the main window's close ends the program with 0.
wmctrl -i -c "$main"
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "closing the main window: exit status $EXIT_STATUS"
echo PASS
