# SPDX-License-Identifier: MIT
# The test window's picture box takes the image made for its size in device pixels, as the
# previews take theirs: at scale 1 the icon's 32 px image at natural size (32 x 32); at scale 2
# (QT_SCALE_FACTOR=2) the same 32 x 32 is 64 device pixels, and the box draws the icon's 64 px
# image there, not its 32 px image doubled. Each image is a colour of its own, in stripes one
# of its pixels wide, so that a screenshot tells both which image was drawn and at what size.
# E2E_SHOT_DIR=FOLDER keeps the screenshots for a look.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
# Columns of the image's colour and white, each one pixel of the image wide.
part() {
    convert -size "$1x$1" xc:white -fill "$2" \
        -draw "$(for ((x = 0; x < $1; x += 2)); do printf 'line %d,0 %d,%d ' "$x" "$x" "$(($1 - 1))"; done)" \
        "PNG32:$E2E_TMP/part$1.png" && echo "$E2E_TMP/part$1.png"
}
convert "$(part 16 '#2850dc')" "$(part 32 '#c81e1e')" "$(part 64 '#28a028')" "$icons/tres.ico"

# The colour of one pixel of a screenshot, as rrggbb.
pixel() { convert "$E2E_TMP/$1.png" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }
pixel_is() {
    shot "$1" "$2" && E2E_SEEN=$(pixel "$2" "$3" "$4") && [[ "$E2E_SEEN" == "$5" ]]
}
expect_pixel() { wait_until "$E2E_PATIENCE" "pixel ($3, $4) of $2 to be $5" pixel_is "$@"; }

# Chooses the icon and opens the test window, in a main window whose pixels are $1 of the
# screen's; sets TEST_WIN.
open_test_window() {
    local n=$1
    click_in "$MAIN" $((240 * n)) $((120 * n))
    wait_title "$MAIN" "Orvanto - Versión 1.0.8 tres.ico"
    click_in "$MAIN" $((40 * n)) $((64 * n))
    wait_window TEST_WIN '^Prueba$' "the test window at scale $n"
}

# The picture box lies at 56, 16 of the test window, in its own pixels; the picture at natural
# size takes 32 x 32 of them from there. Samples columns X (device pixels, from the box's left)
# of row 16 of the picture: prints their colours.
columns() {
    local shot=$1 n=$2 x out=()
    shift 2
    for x in "$@"; do out+=("$(pixel "$shot" $((56 * n + x)) $(((16 + 16) * n)))"); done
    echo "${out[*]}"
}

step "scale 1"
start_main "$icons"
open_test_window 1
# The 32 px image, one device pixel a pixel of the image: red and white in turn.
expect_pixel "$TEST_WIN" prueba-1 $((56 + 10)) 32 c81e1e
got=$(columns prueba-1 1 10 11 12 13)
[[ "$got" == "c81e1e ffffff c81e1e ffffff" ]] || fail "scale 1: picture columns 10-13 are $got, not the 32 px image"
close_main "closing the main window at scale 1"

step "scale 2"
export QT_SCALE_FACTOR=2
start_main "$icons"
open_test_window 2
# The 64 px image, one device pixel a pixel of the image: green and white in turn, where the
# 32 px image doubled would draw red in pairs.
expect_pixel "$TEST_WIN" prueba-2 $((56 * 2 + 20)) 64 28a028
got=$(columns prueba-2 2 20 21 22 23)
[[ "$got" == "28a028 ffffff 28a028 ffffff" ]] || fail "scale 2: picture columns 20-23 are $got, not the 64 px image"
# It covers the natural size, 64 device pixels, and no more: the box's background beyond.
[[ "$(columns prueba-2 2 63)" == "ffffff" && "$(columns prueba-2 2 62)" == "28a028" ]] ||
    fail "scale 2: the picture ends at $(columns prueba-2 2 62 63 64 65)"
[[ "$(columns prueba-2 2 64)" == "$(pixel prueba-2 10 10)" ]] || fail "scale 2: the picture runs past 64 device pixels"
close_main "closing the main window at scale 2"
echo PASS
