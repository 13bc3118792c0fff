# SPDX-License-Identifier: MIT
# After a message box raised in the folder list, the highlighted entry, and the one with the
# focus, is the folder the list has open. 1: the open folder fx/rm/a/b removed, the entry "a"
# clicked, the box for error 76 closed. 2: a subfolder removed after the list was filled,
# opened with a double click and then with Enter, each box closed: the list stays as it was.
# 3: a disk taken out while its root is open, a folder on it clicked, "Favor insertar Disco"
# closed. Each time the highlight is found on the screen by its colour and the entry beneath
# it is named by what a screen reader reads of the list (names, places and states).
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/accessible_lists.sh" "$@"
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/highlight-after-box-fail.png"
dirs=(208 40 129 66) # the folder list in the main window's pixels

# The folder the list has open (the last entry drawn open), from the entries last read.
open_entry() { awk -F'\t' '$3 ~ /(^| )expanded( |$)/ { open = $1 } END { print open }' "$E2E_TMP/entries"; }
opens() {
    boxes_answer Carpetas || return 1
    E2E_SEEN="'$(open_entry)' open; entries: $(boxed_names)"
    [[ "$(open_entry)" == "$1" ]]
}

# The entry beneath the highlight, found on the screen by its colour, from the entries last
# read; "none" where nothing is highlighted.
highlighted_entry() {
    local top height ox oy lit
    read -r top height <<<"$(selected_band "$MAIN" "${dirs[@]}")" || true
    if [[ -n "${top:-}" && "${height:-0}" -gt 6 ]]; then
        read -r ox oy <<<"$(client_origin "$MAIN")"
        lit=$(awk -F'\t' -v y=$((oy + top + height / 2)) \
            '{ split($2, b, " "); if (y >= b[2] && y < b[2] + b[4] && $3 ~ /showing/) { print $1; exit } }' "$E2E_TMP/entries")
    fi
    echo "${lit:-none}"
}
focused_entry() { awk -F'\t' '$3 ~ /(^| )focused( |$)/ { print $1; exit }' "$E2E_TMP/entries"; }

# True once the entry named $1 is highlighted and has the focus.
chosen() {
    local lit focused
    boxes_answer Carpetas || return 1
    lit=$(highlighted_entry)
    focused=$(focused_entry)
    E2E_SEEN="'$(open_entry)' open, '$lit' highlighted, '${focused:-none}' focused"
    [[ "$lit" == "$1" && "$focused" == "$1" ]]
}
# True once the entry named $1 is the one the list has open, is highlighted and has the focus.
settled_on() { chosen "$1" && [[ "$(open_entry)" == "$1" ]]; }

# The box titled with the program's name must answer what was done ($1); it is closed with
# Enter as a user closes it. Then the folder list has $3 open, highlighted and focused; the
# screenshots are named after $2.
close_box_then_on() {
    local what=$1 box
    wait_window box '^Orvanto$' "a message box after $what"
    shot "$box" "highlight-$2-box"
    activate "$box" "the message box after $what"
    key Return
    wait_hidden "$box" "$what: Enter did not close the box"
    wait_until "$E2E_PATIENCE" "the folder list, after the box for $what, to have '$3' open, highlighted and focused" \
        settled_on "$3"
    shot "$MAIN" "highlight-$2"
}

# Clicks the folder list's entry named $1 ($2 a double click) at the middle of its row.
click_entry() {
    local y ox oy
    y=$(entry_middle Carpetas "$1")
    read -r ox oy <<<"$(client_origin "$MAIN")"
    if [[ "${2:-}" == double ]]; then
        xdotool mousemove $((ox + dirs[0] + 50)) "$y" click --repeat 2 --delay 60 1
    else
        xdotool mousemove $((ox + dirs[0] + 50)) "$y" click 1
    fi
    xdotool mousemove 0 0
}

# 1. The open folder removed; the entry above it clicked.
step "the open folder removed, its parent clicked"
tree="$E2E_TMP/fx"
mkdir -p "$tree/rm/a/b"
cd "$tree/rm/a/b"
start_readable
cd "$E2E_TMP"
wait_until "$E2E_PATIENCE" "the start folder 'b' open in the folder list" opens b
rmdir "$tree/rm/a/b"
click_entry a
close_box_then_on "a click on a removed folder's parent" removed a
close_main

# 2. A subfolder of the open one removed after the list was filled: opened with a double
# click, then chosen with Down and opened with Enter, it is reported each time and the list
# stays as it was, on the open folder.
step "a removed subfolder opened with a double click"
mkdir -p "$E2E_TMP/fy/borrada" "$E2E_TMP/fy/queda"
start_main "$E2E_TMP/fy"
wait_until "$E2E_PATIENCE" "the start folder 'fy' open in the folder list" opens fy
rmdir "$E2E_TMP/fy/borrada"
click_entry borrada double
close_box_then_on "a double click on a removed subfolder" double-click fy
grep -q $'^borrada\t' "$E2E_TMP/entries" || fail "the double click's box refilled the folder list: $(boxed_names)"
step "a removed subfolder opened with Enter"
key Down
wait_until "$E2E_PATIENCE" "Down in the folder list to choose 'borrada'" chosen borrada
key Return
close_box_then_on "Enter on a removed subfolder" enter fy
grep -q $'^borrada\t' "$E2E_TMP/entries" || fail "Enter's box refilled the folder list: $(boxed_names)"
close_main

# 3. A disk taken out while its root is open; a folder on it clicked. The drive is a folder
# mounted in a mount namespace of the program's own, on a folder that stays when it is
# unmounted; where namespaces are not allowed this part is skipped.
step "a disk taken out, a folder on it clicked"
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here for a drive that goes away"
    exit 77
fi
mkdir -p "$E2E_TMP/disco/uno" "$E2E_TMP/disco/dos"
start_readable_on_drive "$E2E_TMP/disco" /media/orvanto-e2e
entry_boxes Carpetas
grep -q $'^uno\t' "$E2E_TMP/entries" || fail "the drive's folders are not listed: $(boxed_names)"
nsenter -t "$APP_PID" -m -r umount -l /media/orvanto-e2e || fail "could not take the disk out"
click_entry uno
close_box_then_on "a click on a folder of a disk taken out" drive media
close_main "closing the main window after the disk"
echo PASS
