# SPDX-License-Identifier: MIT
# Where the windows open at scale 1 and at scale 2 on the 1280 x 1024 screen. At scale 1 the
# main window stands where its definition stores it (its frame's corner at 334, 250) and the
# test window and the About dialog are centred. At scale 2 (QT_SCALE_FACTOR=2) everything is
# twice as large, and the stored place would run the main window past the right edge: it is
# moved in, keeping its size, and every window lies within the screen, frame and all.
# E2E_SHOT_DIR=FOLDER keeps the screenshots for a look.
source "$(dirname "$0")/lib.sh"
start_x
read -r screen_w screen_h <<<"$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
convert -size 32x32 xc:red "ICO:$icons/rojo.ico"

# "X Y WIDTH HEIGHT" of the window with the frame the window manager put round it.
frame_of() {
    local ox oy w h left right top bottom
    read -r ox oy <<<"$(client_origin "$1")"
    IFS=x read -r w h <<<"$(client_size "$1")"
    read -r left right top bottom <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
    echo "$((ox - left)) $((oy - top)) $((w + left + right)) $((h + top + bottom))"
}

# Fails unless the window, frame and all, lies within the screen (wait_window waited until the
# window manager had framed it).
expect_on_screen() {
    local win=$1 what=$2 x y w h
    read -r x y w h <<<"$(frame_of "$win")"
    ((x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h)) ||
        fail "$what: frame at $x,$y ${w}x$h runs off the ${screen_w}x$screen_h screen"
}

expect_size() {
    [[ "$(client_size "$1")" == "$2" ]] || fail "$3: client area $(client_size "$1"), not $2"
}

is_centred() {
    local win=$1 ox oy w h
    read -r ox oy <<<"$(client_origin "$win")"
    IFS=x read -r w h <<<"$(client_size "$win")"
    local dx=$((ox - (screen_w - w) / 2)) dy=$((oy - (screen_h - h) / 2))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}

# Opens the test window from the main window, whose pixels are $2 of the screen's: a click
# on the icon file, then on the normal preview. Sets TEST_WIN.
open_test_window() {
    local main=$1 n=$2
    click_in "$main" $((240 * n)) $((120 * n))
    wait_title "$main" "Orvanto - Versión 1.0.8 rojo.ico"
    click_in "$main" $((40 * n)) $((64 * n))
    wait_window TEST_WIN '^Prueba$' "the test window at scale $n"
}

# Opens the About dialog with "Acerca de..". Sets ABOUT.
open_about() {
    local main=$1 n=$2
    click_in "$main" $((152 * n)) $((196 * n))
    wait_window ABOUT '^Acerca de Orvanto$' "the About dialog at scale $n"
}

# Scale 1: nothing moves.
step "scale 1"
start_main "$icons"
main=$MAIN
expect_on_screen "$main" "main window at scale 1"
read -r x y _ <<<"$(frame_of "$main")"
[[ "$x $y" == "334 250" ]] || fail "main window at scale 1: frame at $x,$y, not at its stored 334,250"
open_test_window "$main" 1
open_about "$main" 1
for win in "$TEST_WIN" "$ABOUT"; do
    expect_on_screen "$win" "$(window_title "$win") at scale 1"
    is_centred "$win" || fail "$(window_title "$win") at scale 1: not centred, at $(client_origin "$win")"
done
close_main "closing the main window at scale 1"

# Scale 2: moved in where the stored place does not fit, at the size of the definition.
export QT_SCALE_FACTOR=2
step "scale 2"
start_main "$icons"
main=$MAIN
expect_size "$main" 690x436 "main window at scale 2"
expect_on_screen "$main" "main window at scale 2"
open_test_window "$main" 2
expect_size "$TEST_WIN" 330x158 "test window at scale 2"
expect_on_screen "$TEST_WIN" "test window at scale 2"
shot root scale-2-test-window
open_about "$main" 2
expect_size "$ABOUT" 792x474 "About dialog at scale 2"
expect_on_screen "$ABOUT" "About dialog at scale 2"
for win in "$TEST_WIN" "$ABOUT"; do
    is_centred "$win" || fail "$(window_title "$win") at scale 2: not centred, at $(client_origin "$win")"
done
shot root scale-2-about
close_main "closing the main window at scale 2"
echo PASS
