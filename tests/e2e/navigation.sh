# SPDX-License-Identifier: MIT
# Folder navigation with the keyboard, as a user does it: from the drive list into the
# folder list, down to a subfolder, open it, click it into the file list, and choose an
# icon file there. The choice is read back from the window title and from the entry the
# file list shows selected.
source "$(dirname "$0")/lib.sh"
start_x

tree="$E2E_TMP/tree/raiz"
mkdir -p "$tree/carpeta"
convert -size 16x16 xc:red "ICO:$tree/solo.ico"
for name in uno dos tres; do convert -size 16x16 xc:blue "ICO:$tree/carpeta/$name.ico"; done
touch "$tree/carpeta/nota.txt"

start_main "$tree"
activate "$MAIN" "the main window"

# The File1 list in the window, from its place in the window's definition (twips / 15).
read -r origin_x origin_y <<<"$(client_origin "$MAIN")"
list_x=$((origin_x + 3120 / 15)) list_y=$((origin_y + 1680 / 15)) list_w=$((1935 / 15)) list_h=$((1455 / 15))

# The band of the file list drawn in another colour than its empty background, read on a
# column near its right edge where no name reaches: "top height" in pixels, from the
# list's top.
selected_band() {
    import -window root "$E2E_TMP/shot.png"
    local x=$((list_x + list_w - 8))
    local background
    background=$(convert "$E2E_TMP/shot.png" -crop "1x1+$x+$((list_y + list_h - 4))" +repage -format '%[hex:p{0,0}]' info:)
    convert "$E2E_TMP/shot.png" -crop "1x$((list_h - 4))+$x+$((list_y + 2))" +repage txt:- |
        awk -v bg="$background" -F'[ ,:]+' 'NR > 1 && !index($0, "#" bg) { if (top == "") top = $2; n++ }
                                           END { if (top != "") print top + 2, n }'
}

step "keys from the drive list to tres.ico"
# Drive list -> folder list: the open folder is the selected entry; Down selects the
# subfolder below it without opening it.
key Tab
key Down
key Return     # opens "carpeta"
key Up         # selects "raiz": a click in the folder list; the file list shows "carpeta"
key Tab        # into the file list
key Down       # dos.ico
key Down       # tres.ico

wait_title "$MAIN" "Orvanto - Versión 1.0.8 tres.ico"

step "the entry shown selected"
# The entry shown selected: the second of dos, tres, uno (a file list still on the parent
# folder would hold one entry only).
shows_second_entry() {
    local top height row
    read -r top height <<<"$(selected_band)" || true
    [[ -n "${top:-}" && "${height:-0}" -gt 8 ]] || { E2E_SEEN="no entry of the file list shown selected"; return 1; }
    row=$(((top - 2 + height / 2) / height))
    E2E_SEEN="entry $row selected (band at $top, $height px high)"
    ((row == 1))
}
wait_until "$E2E_PATIENCE" "the file list to show its entry 1 selected" shows_second_entry
echo "PASS"
