# SPDX-License-Identifier: MIT
# After a message box raised by a click in the folder list, the highlighted entry is the folder
# the list has open. 1: the open folder fx/rm/a/b removed, the entry "a" clicked, the box for
# error 76 closed. 2: a disk taken out while its root is open, a folder on it clicked, "Favor
# insertar Disco" closed. Each time the highlight is found on the screen by its colour and the
# entry beneath it is named by what a screen reader reads of the list (names and places).
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/accessible_lists.sh" "$@"
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/highlight-after-box-fail.png"
dirs=(208 40 129 66) # the folder list in the main window's pixels

# Prints the name of the entry that lies beneath the highlight, found by its colour.
highlighted_entry() {
    local top height ox oy
    read -r top height <<<"$(selected_band "$WIN" "${dirs[@]}")" || true
    [[ -n "${top:-}" && "${height:-0}" -gt 6 ]] || fail "no entry of the folder list is shown highlighted"
    read -r ox oy <<<"$(client_origin "$WIN")"
    list_entries Carpetas
    awk -F'\t' -v y=$((oy + top + height / 2)) \
        '{ split($2, b, " "); if (y >= b[2] && y < b[2] + b[4] && $3 ~ /showing/) { print $1; exit } }' "$E2E_TMP/entries"
}

# The folder the list has open: the last entry drawn open.
open_entry() {
    list_entries Carpetas
    awk -F'\t' '$3 ~ /(^| )expanded( |$)/ { open = $1 } END { print open }' "$E2E_TMP/entries"
}

# Clicks the entry named $1; the box titled with the program's name must answer, and is closed
# with Enter as a user closes it.
click_and_close_box() {
    local name=$1 what=$2 ox oy y box i
    y=$(entry_middle Carpetas "$name")
    [[ -n "$y" ]] || fail "$what: no entry '$name' in the folder list: $(cut -f1 "$E2E_TMP/entries" | tr '\n' '|')"
    read -r ox oy <<<"$(client_origin "$WIN")"
    xdotool mousemove $((ox + dirs[0] + 50)) "$y" click 1
    xdotool mousemove 0 0
    box=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$PID" --name '^Orvanto$' 2>/dev/null | head -n1) || true
    [[ -n "$box" ]] || fail "$what: no message box within 30 s of the click on '$name'"
    shot "$box" "highlight-$3-box"
    timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    for i in $(seq 200); do
        xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable' || break
        sleep 0.05
    done
    ! xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable' || fail "$what: Enter did not close the box within 10 s"
    # The list draws its refill and the focus coming back; waited for by its result below.
    for i in $(seq 40); do
        [[ "$(open_entry)" == "$4" ]] && break
        sleep 0.05
    done
    [[ "$(open_entry)" == "$4" ]] || fail "$what: the folder list has '$(open_entry)' open, not '$4'"
    sleep 0.3
    shot "$WIN" "highlight-$3"
    local lit
    lit=$(highlighted_entry)
    [[ "$lit" == "$4" ]] || fail "$what: '$lit' is highlighted while '$4' is open"
    grep -q "^$4	.*focused" "$E2E_TMP/entries" || fail "$what: the open folder '$4' has not the focus: $(grep "^$4	" "$E2E_TMP/entries")"
}

# 1. The open folder removed; the entry above it clicked.
tree="$E2E_TMP/fx"
mkdir -p "$tree/rm/a/b"
cd "$tree/rm/a/b"
start_readable
cd "$E2E_TMP"
xdotool keyup alt ctrl shift super
[[ "$(open_entry)" == b ]] || fail "the start folder 'b' is not the open one: $(cut -f1 "$E2E_TMP/entries" | tr '\n' '|')"
rmdir "$tree/rm/a/b"
click_and_close_box a "a removed folder's parent clicked" removed a
close_main

# 2. A disk taken out while its root is open; a folder on it clicked. The drive is a folder
# mounted in a mount namespace of the program's own, on a folder that stays when it is
# unmounted; where namespaces are not allowed this part is skipped.
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here for a drive that goes away"
    exit 77
fi
mkdir -p "$E2E_TMP/disco/uno" "$E2E_TMP/disco/dos"
(cd / && exec unshare -m --propagation private sh -c \
    'mount -t tmpfs orvanto-e2e /media && mkdir /media/orvanto-e2e &&
     mount --bind "$1" /media/orvanto-e2e && cd /media/orvanto-e2e && exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2"' \
    sh "$E2E_TMP/disco" "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
PID=$!
E2E_PIDS+=("$PID")
WIN=$(find_window "$PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$WIN" ]] || fail "main window not found in the mount namespace"
xdotool keyup alt ctrl shift super
list_entries Carpetas
grep -q "^uno	" "$E2E_TMP/entries" || fail "the drive's folders are not listed: $(cut -f1 "$E2E_TMP/entries" | tr '\n' '|')"
nsenter -t "$PID" -m umount -l /media/orvanto-e2e || fail "could not take the disk out"
click_and_close_box uno "a folder on a disk taken out clicked" drive media
close_main
echo PASS
