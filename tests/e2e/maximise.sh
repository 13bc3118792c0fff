# SPDX-License-Identifier: MIT
# The main window and the test window cannot be maximised, though openbox offers it: a
# maximise asked for by a command (wmctrl) or by the title bar's button is taken back, and
# each window keeps the size and the place it had. That the maximise did happen is seen in
# the window's configure events, recorded by xev, so a click that misses the button cannot
# pass.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
convert -size 32x32 xc:red "ICO:$icons/rojo.ico"
start_main "$icons"
screen_w=$(xwininfo -root | awk '/Width:/ {print $2}')

# "X Y WIDTH HEIGHT" of the client area.
geometry_of() { echo "$(client_origin "$1") $(client_size "$1" | tr x ' ')"; }
state_of() { xprop -id "$1" _NET_WM_STATE; }

# True once the window was maximised, as wide as the screen (its configure events show it),
# and then taken back: no longer maximised, and where it stood.
maximised_and_back() {
    local win=$1 before=$2
    awk -v w="$screen_w" '/ConfigureNotify/ {c = 1} c && /width/ { if (match($0, /width [0-9]+/) && substr($0, RSTART + 6, RLENGTH - 6) + 10 >= w) found = 1 }
                          END { exit !found }' "$E2E_TMP/xev-$win.log" || { E2E_SEEN="never as wide as the screen"; return 1; }
    E2E_SEEN="$(state_of "$win"), at $(geometry_of "$win"), was at $before"
    ! state_of "$win" | grep -q MAXIMIZED && [[ "$(geometry_of "$win")" == "$before" ]]
}
# Waits until the window was maximised and taken back; the events are then forgotten.
expect_kept() {
    local win=$1 before=$2 what=$3
    wait_until "$E2E_PATIENCE" "$what: maximised, then back as it was" maximised_and_back "$win" "$before"
    : >"$E2E_TMP/xev-$win.log"
}

# The maximise button of openbox's default title layout (icon, label, then iconify,
# maximise, close at the right end): its centre, from the frame's extents.
click_maximise_button() {
    local win=$1 ox oy w h left right top bottom
    read -r ox oy w h <<<"$(geometry_of "$win")"
    read -r left right top bottom <<<"$(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    local pitch=$((top - 4)) frame_right=$((ox + w + right))
    xdotool mousemove $((frame_right - right - 2 - pitch - pitch / 2)) $((oy - top / 2)) click 1 mousemove 0 0
}

check_window() {
    local win=$1 name=$2 before
    step "the $name window"
    watch_events "$win"
    before=$(geometry_of "$win")
    wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    expect_kept "$win" "$before" "$name, maximised by wmctrl"
    shot "$win" "maximise-$name-after-wmctrl"
    activate "$win" "the $name window"
    click_maximise_button "$win"
    expect_kept "$win" "$before" "$name, maximised from its title bar"
}

# Placed away from the corner, so that a window put back at the top left would be seen.
at_start=$(client_origin "$MAIN")
wmctrl -i -r "$MAIN" -e 0,150,120,-1,-1
placed() { E2E_SEEN=$(client_origin "$MAIN"); [[ "$E2E_SEEN" != "$at_start" ]]; }
wait_until "$E2E_PATIENCE" "the main window placed away from the corner" placed
check_window "$MAIN" main

# The test window, from the normal preview once an icon is chosen.
click_in "$MAIN" 240 120
wait_title "$MAIN" "Orvanto - Versión 1.0.8 rojo.ico"
click_in "$MAIN" 40 64
wait_window test_win '^Prueba$' "the test window after a click on the preview"
check_window "$test_win" test

# Both windows still take input: the main window's close ends the program with 0.
close_main
echo PASS
