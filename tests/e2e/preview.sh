# SPDX-License-Identifier: MIT
# Choosing an icon as a user does: a click in the file list renames the main window and
# gives it the icon; a click on the normal preview opens "Prueba", centred, with the
# icon on the chosen background; the window manager's close only hides it, and it comes
# back where the user left it, on dark blue. The program writes nothing anywhere: its
# home, configuration and cache folders stay empty and the icon folder unchanged.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
# Two icons of our own, each image a square with a transparent rim of size/8: black in
# its top-left quarter, its colour elsewhere.
make_icon() {
    local out=$1 colour=$2 parts=() size rim half
    for size in 16 32 48; do
        rim=$((size / 8))
        half=$((size / 2))
        convert -size "${size}x${size}" xc:none -fill "$colour" -draw "rectangle $rim,$rim $((size - rim - 1)),$((size - rim - 1))" \
            -fill black -draw "rectangle $rim,$rim $((half - 1)),$((half - 1))" "PNG32:$E2E_TMP/part$size.png"
        parts+=("$E2E_TMP/part$size.png")
    done
    convert "${parts[@]}" "$out"
}
make_icon "$icons/azul.ico" '#2850dc'
make_icon "$icons/verde.ico" '#28a028'
before=$(cd "$icons" && ls -lA --time-style=full-iso && md5sum ./*)

home="$E2E_TMP/home"
mkdir -p "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share"
start_main "$icons"
win=$MAIN
icon_before=$(xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON)

step "azul.ico chosen in the file list"
# The first entry of the file list (File1 at 208, 112 px in the client area): azul.ico.
read -r mx my <<<"$(client_origin "$win")"
xdotool mousemove $((mx + 240)) $((my + 120)) click 1
wait_title "$win" "Orvanto - Versión 1.0.8 azul.ico"

# The window icon now carries the chosen file's three images: a 48 x 48 one (the
# program icon has none), its pixels those of the file.
icon_after=$(xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON)
[[ "$icon_after" != "$icon_before" ]] || fail "window icon unchanged"
read -r -a cards <<<"$(echo "$icon_after" | sed 's/^[^=]*= //; s/,/ /g')"
found48=no
at=0
while ((at + 1 < ${#cards[@]})); do
    w=${cards[at]} h=${cards[at + 1]}
    if ((w == 48 && h == 48)); then
        found48=yes
        # Row 12, column 36: the colour part; row 12, column 12: the black quarter; row 2: the rim.
        colour=$((cards[at + 2 + 12 * 48 + 36])) black=$((cards[at + 2 + 12 * 48 + 12])) rim=$((cards[at + 2 + 2 * 48 + 2]))
        ((colour == 0xff2850dc)) || fail "48 px icon colour $(printf '%x' $colour)"
        ((black == 0xff000000)) || fail "48 px icon black quarter $(printf '%x' $black)"
        (((rim >> 24) == 0)) || fail "48 px icon rim not transparent: $(printf '%x' $rim)"
    fi
    at=$((at + 2 + w * h))
done
[[ "$found48" == yes ]] || fail "no 48 x 48 image in _NET_WM_ICON"

# The colour of one pixel of a screenshot, as rrggbb.
pixel() { convert "$E2E_TMP/$1.png" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }
# Takes screenshot NAME of window ID until its pixel (X, Y) is WANT.
pixel_is() {
    shot "$1" "$2" && E2E_SEEN=$(pixel "$2" "$3" "$4") && [[ "$E2E_SEEN" == "$5" ]]
}
expect_pixel() { wait_until "$E2E_PATIENCE" "pixel ($3, $4) of $2 to be $5" pixel_is "$@"; }
# The normal preview (Image1, 24, 48, 33 x 33 px) shows the icon, stretched to fill it:
# its rim edge is transparent, the colour part blue.
expect_pixel "$win" main 52 56 2850dc
[[ "$(pixel main 24 48)" != "2850dc" ]] || fail "preview's transparent corner is painted"

step "the test window"
# A click on the normal preview opens the test window, centred on the screen.
xdotool mousemove $((mx + 40)) $((my + 64)) click 1
wait_window test_win '^Prueba$' "Prueba after a click on the preview"
[[ "$(client_size "$test_win")" == "165x79" ]] || fail "Prueba's client area is $(client_size "$test_win")"
read -r tx ty <<<"$(client_origin "$test_win")"
read -r sw sh <<<"$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')"
cx=$(((sw - 165) / 2)) cy=$(((sh - 79) / 2))
((tx >= cx - 1 && tx <= cx + 1 && ty >= cy - 1 && ty <= cy + 1)) || fail "Prueba at $tx,$ty, not centred at $cx,$cy"
# The picture box (56, 16) shows the icon's 32 px image at natural size: rim 4 px, the
# black quarter up to 16, blue beyond; its transparent rim shows the button face.
expect_pixel "$test_win" prueba 78 30 2850dc
[[ "$(pixel prueba 66 26)" == "000000" ]] || fail "picture's black quarter is $(pixel prueba 66 26)"
[[ "$(pixel prueba 57 17)" == "$(pixel prueba 5 5)" ]] || fail "picture's rim does not show the box's background"

# A click on the window's surface opens the colour dialog; a colour typed in and
# confirmed paints the window and the picture box.
step "a colour chosen"
xdotool mousemove $((tx + 10)) $((ty + 10)) click 1
wait_window dialog '^Selecciona color$' "the colour dialog after a click on Prueba"
activate "$dialog" "the colour dialog"
xdotool key alt+h ctrl+a type '#ff8000'
xdotool key Return
wait_hidden "$dialog" "Enter did not close the colour dialog"
expect_pixel "$test_win" prueba-naranja 5 5 ff8000
[[ "$(pixel prueba-naranja 57 17)" == "ff8000" ]] || fail "picture box after OK is $(pixel prueba-naranja 57 17)"

step "the test window moved and closed"
# The user moves it, then closes it through the window manager: hidden, not ended.
wmctrl -i -r "$test_win" -e 0,200,150,-1,-1
moved() { read -r lx ly <<<"$(client_origin "$test_win")" && ((lx != tx || ly != ty)); }
wait_until "$E2E_PATIENCE" "the window manager to move Prueba" moved
unmapped() { xwininfo -id "$test_win" 2>/dev/null | grep -q IsUnMapped; }
wmctrl -i -c "$test_win"
wait_until "$E2E_PATIENCE" "Prueba hidden by its close" unmapped
[[ "$(window_title "$win")" == "Orvanto - Versión 1.0.8 azul.ico" ]] || fail "main window changed"

step "the test window shown again"
# Shown again: where the user left it, dark blue around the orange picture box. That it
# comes back also shows that the program did not end with its close.
xdotool mousemove $((mx + 40)) $((my + 64)) click 1
wait_window again '^Prueba$' "Prueba shown again by a click on the preview"
[[ "$again" == "$test_win" ]] || fail "Prueba came back as another window"
read -r ax ay <<<"$(client_origin "$test_win")"
[[ "$ax $ay" == "$lx $ly" ]] || fail "Prueba moved from $lx,$ly to $ax,$ay on showing again"
expect_pixel "$test_win" prueba-de-nuevo 5 5 000080
[[ "$(pixel prueba-de-nuevo 57 17)" == "ff8000" ]] || fail "picture box shown again is $(pixel prueba-de-nuevo 57 17)"
[[ "$(pixel prueba-de-nuevo 78 30)" == "2850dc" ]] || fail "picture lost on showing again"

# The end: closing the main window ends the program; nothing was written anywhere.
close_main "program after closing the main window"
written=$(find "$home" -mindepth 1)
[[ -z "$written" ]] || fail "the program wrote: $written"
after=$(cd "$icons" && ls -lA --time-style=full-iso && md5sum ./*)
[[ "$before" == "$after" ]] || fail "the icon folder changed"
echo "PASS"
