# SPDX-License-Identifier: MIT
# What the screen shows, read from screenshots: the About dialog's separator whole, every
# pixel of it grey, though the description's background reaches over its row; and the
# keyboard focus plainly drawn in the drive, folder and file lists while the user tabs
# through the main window. With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x

tree="$E2E_TMP/raiz"
mkdir -p "$tree/carpeta"
for name in uno dos; do convert -size 16x16 xc:blue "ICO:$tree/$name.ico"; done
E2E_SHOT_ON_FAIL="$E2E_TMP/fail.png"
start_app "$tree"
main=$(find_window "$APP_PID" '^Orvanto   Versión') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super
wmctrl -i -a "$main"
sleep 0.3

shot() { import -window "$1" "$E2E_TMP/$2.png" && { [[ -z "${E2E_SHOT_DIR:-}" ]] || cp "$E2E_TMP/$2.png" "$E2E_SHOT_DIR/"; }; }
# The pixels of one area of two screenshots that differ plainly, not by a shade.
plainly_different() {
    local a=$1 b=$2 area=$3
    convert "$E2E_TMP/$a.png" -crop "$area" +repage "$E2E_TMP/a.png"
    convert "$E2E_TMP/$b.png" -crop "$area" +repage "$E2E_TMP/b.png"
    differing_pixels "$E2E_TMP/a.png" "$E2E_TMP/b.png" 25%
}

# Tab from the drive list through the folder list and the file list to "Acerca de..".
key() { xdotool key "$@"; sleep 0.3; }
key Tab Shift+Tab # the drive list, reached from the keyboard
shot "$main" focus-drive
key Tab
shot "$main" focus-folders
key Tab
shot "$main" focus-files
key Tab
shot "$main" focus-button
# Places in the window's client area, from its definition (twips / 15).
for list in "drive 129x21+208+8" "folders 129x66+208+40" "files 129x97+208+112"; do
    read -r name area <<<"$list"
    changed=$(plainly_different "focus-$name" focus-button "$area") || fail "the $name list's pictures could not be compared"
    ((changed >= 40)) || fail "the focus is not drawn in the $name list ($changed pixels differ)"
done

# The About dialog ("Acerca de.." at 120,184): its separator from (6, 144) to (377, 144).
click_in "$main" 152 196
about=$(find_window "$APP_PID" '^Acerca de Orvanto$') || true
[[ -n "$about" ]] || fail "no About dialog"
sleep 0.3
shot "$about" about
colours=$(convert "$E2E_TMP/about.png" -crop 372x1+6+144 +repage -unique-colors txt:- | awk 'NR > 1 {print $3}')
[[ "$colours" == "#808080" ]] || fail "the separator's pixels are $(echo $colours)"
for y in 143 145; do
    [[ "$(convert "$E2E_TMP/about.png" -format "%[hex:u.p{6,$y}]" info: | cut -c1-6)" != 808080 ]] ||
        fail "row $y is grey too: no line but a band"
done
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
