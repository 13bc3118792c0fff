# SPDX-License-Identifier: MIT
# Started in a folder deeper than the system takes a path in one call (PATH_MAX), reached one
# name at a time as a user reaches it with cd: both lists show that folder, read as a screen
# reader reads them, its icons open, and the folder list, scrolled across, shows the open
# folder's entry with the start of its name, at scale 1 and 2. With E2E_SHOT_DIR set, the
# screenshots are kept there.
source "$(dirname "$0")/accessible_lists.sh" "$@"

deep="$E2E_TMP/hondo"
mkdir "$deep"
# Into the deepest folder one name at a time (its whole path is too long for one call),
# making the folders on the way where they are not yet.
enter_deep() {
    local level name
    cd "$deep"
    for level in $(seq 25); do
        name=$(printf 'nivel%02d-%0190d' "$level" 0)
        [[ -d "$name" ]] || mkdir "$name"
        cd "$name"
    done
}
enter_deep
cp "$ORVANTO_SOURCE/resources/box.ico" caja.ico
cp "$ORVANTO_SOURCE/resources/book.ico" libro.ico
mkdir sub1 sub2
touch nota.txt
deep_path=$(pwd)
((${#deep_path} > 4096)) || fail "the deep folder is only ${#deep_path} bytes deep"
step "the deep folder in both lists"
start_readable
cd "$E2E_TMP"

read_lists
files=$(list_entries Archivos | tr '\n' ' ')
[[ "$files" == "caja.ico libro.ico " ]] || fail "file list: '$files'"
# The folder list: the root, the chain of folders down to the one the file list shows, then
# its subfolders.
list_entries Carpetas >"$E2E_TMP/folders"
[[ "$(head -n1 "$E2E_TMP/folders")" == / ]] || fail "folder list begins '$(head -n1 "$E2E_TMP/folders")'"
[[ "$(tail -n 2 "$E2E_TMP/folders" | tr '\n' ' ')" == "sub1 sub2 " ]] ||
    fail "folder list ends '$(tail -n 2 "$E2E_TMP/folders" | tr '\n' ' ')'"
[[ "$(head -n -2 "$E2E_TMP/folders" | tail -n +2 | paste -sd /)" == "${deep_path#/}" ]] ||
    fail "folder list does not lead to the folder: $(tr '\n' '|' <"$E2E_TMP/folders" | cut -c1-300)"

# True once an entry of the folder list at the scale $1 is highlighted, its band in TOP and
# HEIGHT. selected_band reads a column 24 pixels left of the given right edge: left of the
# scroll bar, which is twice as wide at scale 2.
highlighted_at_scale() {
    local scale=$1
    read -r TOP HEIGHT <<<"$(selected_band "$MAIN" $((208 * scale)) $((40 * scale)) $((129 * scale - 16 * (scale - 1))) $((66 * scale)))" || true
    E2E_SEEN="highlight band: ${TOP:-none} ${HEIGHT:-}"
    [[ -n "${TOP:-}" && "${HEIGHT:-0}" -gt $((6 * scale)) ]]
}
# The open folder's entry, drawn 8 px a level to the right, is in sight with the start of its
# name: its highlight begins inside the list, and the name's light letters show on it. At the
# scale $1, in the folder list's pixels of the main window (208,40; 129 x 66 at scale 1).
open_folder_in_sight() {
    local scale=$1 x=$((208 * $1)) w=$((129 * $1)) ox oy start letters
    wait_until "$E2E_PATIENCE" "scale $scale: the open folder's entry highlighted in sight in the folder list" \
        highlighted_at_scale "$scale"
    shot "$MAIN" "deep-folder-scale$scale"
    read -r ox oy <<<"$(client_origin "$MAIN")"
    # Along the middle of the highlighted row: where the highlight begins, then how many light
    # pixels (the name's letters) lie on it, left of the list's scroll bar.
    convert "$E2E_TMP/band.png" -crop "$((w - 20 * scale))x1+$((ox + x + 2))+$((oy + TOP + HEIGHT / 2))" +repage txt:- |
        awk -F'[ ,:()]+' 'NR > 1 { blue = $5 > 150 && $3 < 100 && $5 - $3 > 80; light = $3 > 200 && $4 > 200 && $5 > 200
                                   if (blue && start == "") start = $1; if (start != "" && light) letters++ }
                          END { print (start == "" ? -1 : start), letters + 0 }' >"$E2E_TMP/row"
    read -r start letters <"$E2E_TMP/row"
    ((start >= 0 && start + 40 * scale <= w)) ||
        fail "scale $scale: the open folder's entry begins at $start of the list's $w pixels"
    ((letters >= 3 * scale)) || fail "scale $scale: no letter of the open folder's name shows ($letters light pixels)"
}
step "the open folder in sight at scale 1"
open_folder_in_sight 1

step "an icon of the deep folder chosen"
click_first_file caja.ico
read_lists
[[ "$(list_entries label)" == *"2 ìconos."* ]] || fail "count: $(list_entries label | tr '\n' '|')"
shot "$MAIN" deep-folder
close_main

# At scale 2 the list is drawn twice as large, and so is each level's indent.
step "the open folder in sight at scale 2"
enter_deep
QT_SCALE_FACTOR=2 start_readable
cd "$E2E_TMP"
# Twice as large, the window at its own place runs past the screen's edge: moved to the top left.
at_top_left() {
    local ox oy
    read -r ox oy <<<"$(client_origin "$MAIN")"
    E2E_SEEN="at $ox,$oy"
    ((ox < 20 && oy < 60))
}
wmctrl -i -r "$MAIN" -e 0,0,0,-1,-1
wait_until "$E2E_PATIENCE" "scale 2: the window moved to the screen's top left" at_top_left
open_folder_in_sight 2
close_main "closing the main window at scale 2"
echo "PASS"
