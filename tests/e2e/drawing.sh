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
start_main "$tree"
activate "$MAIN" "the main window"

# Places in the window's client area, from its definition (twips / 15).
declare -A area=([drive]=129x21+208+8 [folders]=129x66+208+40 [files]=129x97+208+112)
# How many pixels of a list differ plainly, not by a shade, between two screenshots.
plainly_different() {
    local a=$1 b=$2 list=$3
    convert "$E2E_TMP/$a.png" -crop "${area[$list]}" +repage "$E2E_TMP/a.png"
    convert "$E2E_TMP/$b.png" -crop "${area[$list]}" +repage "$E2E_TMP/b.png"
    differing_pixels "$E2E_TMP/a.png" "$E2E_TMP/b.png" 25%
}
# True once screenshot NAME, taken now, shows LIST plainly changed from screenshot OTHER (or,
# with "same", no longer changed).
looks() {
    local name=$1 list=$2 how=$3 other=$4 changed
    shot "$MAIN" "$name"
    changed=$(plainly_different "$name" "$other" "$list") || return 1
    E2E_SEEN="$changed pixels of the $list list differ from $other"
    if [[ "$how" == changed ]]; then ((changed >= 40)); else ((changed < 40)); fi
}

# Tab from the drive list through the folder list and the file list to "Acerca de..", then
# Shift+Tab back to the drive list: each list, once it has the focus, looks plainly changed.
shot "$MAIN" start
key Tab
wait_until "$E2E_PATIENCE" "the focus drawn in the folder list" looks focus-folders folders changed start
key Tab
wait_until "$E2E_PATIENCE" "the focus drawn in the file list" looks focus-files files changed start
key Tab
wait_until "$E2E_PATIENCE" "the file list drawn without the focus, on Acerca de.." looks focus-button files same start
key shift+Tab shift+Tab shift+Tab
wait_until "$E2E_PATIENCE" "the focus drawn in the drive list" looks focus-drive drive changed focus-button
for list in drive folders files; do
    changed=$(plainly_different "focus-$list" focus-button "$list") || fail "the $list list's pictures could not be compared"
    ((changed >= 40)) || fail "the focus is not drawn in the $list list ($changed pixels differ)"
done

step "the About dialog's separator"
# The About dialog ("Acerca de.." at 120,184): its separator from (6, 144) to (377, 144).
click_in "$MAIN" 152 196
wait_window about '^Acerca de Orvanto$' "the About dialog"
separator_grey() {
    shot "$about" about
    E2E_SEEN=$(convert "$E2E_TMP/about.png" -crop 372x1+6+144 +repage -unique-colors txt:- | awk 'NR > 1 {print $3}' | paste -sd ' ')
    [[ "$E2E_SEEN" == "#808080" ]]
}
wait_until "$E2E_PATIENCE" "the separator drawn whole, every pixel grey" separator_grey
for y in 143 145; do
    [[ "$(convert "$E2E_TMP/about.png" -format "%[hex:u.p{6,$y}]" info: | cut -c1-6)" != 808080 ]] ||
        fail "row $y is grey too: no line but a band"
done
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
