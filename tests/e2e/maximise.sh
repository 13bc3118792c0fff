# SPDX-License-Identifier: MIT
# The main window and the test window cannot be maximised, though openbox offers it: a
# maximise asked for by a command (wmctrl) or by the title bar's button is taken back, and
# each window keeps the size and the place it had. That the maximise did happen is seen in
# the window's configure events, recorded by xev, so a click that misses the button cannot
# pass.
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

# "X Y WIDTH HEIGHT" of the client area.
geometry_of() { echo "$(client_origin "$1") $(client_size "$1" | tr x ' ')"; }
state_of() { xprop -id "$1" _NET_WM_STATE; }

# Waits until the window is no longer maximised and stands where it stood.
expect_kept() {
    local win=$1 before=$2 what=$3 i
    for i in $(seq 200); do
        ! state_of "$win" | grep -q MAXIMIZED && [[ "$(geometry_of "$win")" == "$before" ]] && break
        sleep 0.05
    done
    ! state_of "$win" | grep -q MAXIMIZED || fail "$what: still maximised ($(state_of "$win"))"
    [[ "$(geometry_of "$win")" == "$before" ]] || fail "$what: at $(geometry_of "$win"), was at $before"
    # The program took it back: it was maximised meanwhile, as wide as the screen.
    awk -v w="$screen_w" '/ConfigureNotify/ {c = 1} c && /width/ { if (match($0, /width [0-9]+/) && substr($0, RSTART + 6, RLENGTH - 6) + 10 >= w) found = 1 }
                          END { exit !found }' "$E2E_TMP/xev-$win.log" ||
        fail "$what: the window was never maximised (the maximise did not reach it)"
    : >"$E2E_TMP/xev-$win.log"
}

# The maximise button of openbox's default title layout (icon, label, then iconify,
# maximise, close at the right end): its centre, from the frame's extents.
click_maximise_button() {
    local win=$1 ox oy w h left right top bottom
    read -r ox oy w h <<<"$(geometry_of "$win")"
    read -r left right top bottom <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    local pitch=$((top - 4)) frame_right=$((ox + w + right))
    xdotool mousemove $((frame_right - right - 2 - pitch - pitch / 2)) $((oy - top / 2)) click 1
    sleep 0.3
    xdotool mousemove 0 0
}

check_window() {
    local win=$1 name=$2 before
    xev -id "$win" -event structure >"$E2E_TMP/xev-$win.log" 2>&1 &
    E2E_PIDS+=("$!")
    sleep 1 # xev has chosen its events
    before=$(geometry_of "$win")
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    expect_kept "$win" "$before" "$name, maximised by wmctrl"
    shot "$win" "maximise-$name-after-wmctrl"
    wmctrl -i -a "$win"
    sleep 0.3
    click_maximise_button "$win"
    expect_kept "$win" "$before" "$name, maximised from its title bar"
}

# Placed away from the corner, so that a window put back at the top left would be seen.
wmctrl -i -r "$main" -e 0,150,120,-1,-1
sleep 0.5
check_window "$main" main

# The test window, from the normal preview once an icon is chosen.
click_in "$main" 240 120
wait_title "$main" "Orvanto - Versión 1.0.8 rojo.ico"
click_in "$main" 40 64
test_win=$(find_window "$APP_PID" '^Prueba$') || true
[[ -n "$test_win" ]] || fail "the test window did not appear"
sleep 0.3
check_window "$test_win" test

# Both windows still take input: the main window's close ends the program with 0.
wmctrl -i -c "$main"
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "closing the main window: exit status $EXIT_STATUS"
echo PASS
