# SPDX-License-Identifier: MIT
# No window of the program can be maximised, though openbox offers it: a maximise in both
# directions or in one, asked for by a command (wmctrl) or by the title bar's maximise button
# (openbox's left button maximises both ways, the middle one vertically, the right one
# horizontally), is taken back, and each window keeps the size and the place it had and is
# left maximised in no direction. That the maximise did happen is seen in the window's
# configure events, recorded by xev, so a click that misses the button cannot pass.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
convert -size 32x32 xc:red "ICO:$icons/rojo.ico"
start_main "$icons"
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

# True once the window is maximised in no direction and stands where it stood; with a side
# (width or height), only once the maximise has stretched the window that way meanwhile.
maximised_and_back() {
    local win=$1 before=$2 stretched=$3
    if [[ -n "$stretched" ]] && ! was_stretched "$win" "$stretched"; then
        E2E_SEEN="its $stretched never as large as the screen's (the maximise did not reach it)"
        return 1
    fi
    E2E_SEEN="$(state_of "$win"), at $(geometry_of "$win"), was at $before"
    ! state_of "$win" | grep -q MAXIMIZED && [[ "$(geometry_of "$win")" == "$before" ]]
}
# Waits until the window was maximised (stretched that way, if a side is given) and taken
# back; the events are then forgotten.
expect_kept() {
    local win=$1 before=$2 what=$3 stretched=${4:-}
    wait_until "$E2E_PATIENCE" "$what: maximised, then back as it was" maximised_and_back "$win" "$before" "$stretched"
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
    xdotool mousemove $((frame_right - right - 2 - pitch - pitch / 2)) $((oy - top / 2)) click "$button" mousemove 0 0
}

# Every way of maximising, on a window that openbox lets maximise. $3: "button" where the
# window's title bar has openbox's maximise button.
check_window() {
    local win=$1 name=$2 with_button=${3:-} before states how stretched
    step "the $name window"
    watch_events "$win"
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
        activate "$win" "the $name window"
        click_maximise_button "$win" "$button"
        expect_kept "$win" "$before" "$name, maximised by button $button of its title bar" "$stretched"
    done
}

# Placed away from the corner, so that a window put back at the top left would be seen.
at_start=$(client_origin "$MAIN")
wmctrl -i -r "$MAIN" -e 0,150,120,-1,-1
placed() { E2E_SEEN=$(client_origin "$MAIN"); [[ "$E2E_SEEN" != "$at_start" ]]; }
wait_until "$E2E_PATIENCE" "the main window placed away from the corner" placed
check_window "$MAIN" main button

# The test window, from the normal preview once an icon is chosen.
click_in "$MAIN" 240 120
wait_title "$MAIN" "Orvanto - Versión 1.0.8 rojo.ico"
click_in "$MAIN" 40 64
wait_window test_win '^Prueba$' "the test window after a click on the preview"
check_window "$test_win" test button

# The About dialog: of fixed size, so openbox offers no maximise at all and draws no button;
# asked all the same, it must stay as it is. Each request is followed by one that openbox
# does carry out (a move), so once that has happened the maximise would have been too.
step "the About dialog"
click_in "$MAIN" 152 196
wait_window about '^Acerca de Orvanto$' "the About dialog"
for states in maximized_vert,maximized_horz maximized_vert maximized_horz; do
    before=$(geometry_of "$about")
    read -r ax ay _ <<<"$before"
    wmctrl -i -r "$about" -b "add,$states"
    wmctrl -i -r "$about" -e "0,$((ax - 10)),$((ay - 10)),-1,-1"
    moved() { E2E_SEEN=$(geometry_of "$about"); [[ "$E2E_SEEN" != "$before" ]]; }
    wait_until "$E2E_PATIENCE" "the About dialog moved after the request for $states" moved
    read -r _ _ bw bh <<<"$before"
    read -r _ _ nw nh <<<"$(geometry_of "$about")"
    [[ "$nw $nh" == "$bw $bh" ]] || fail "About dialog, $states by wmctrl: now ${nw}x$nh, was ${bw}x$bh"
    ! state_of "$about" | grep -q MAXIMIZED || fail "About dialog, $states by wmctrl: $(state_of "$about")"
done

# Every window still takes input: the main window's close ends the program with 0.
close_main "closing the main window"
echo PASS
