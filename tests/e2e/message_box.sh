# SPDX-License-Identifier: MIT
# Every message box the user can meet leaves the program running: the shown folder removed
# and the folder list clicked, a removed folder double-clicked, a drive taken away and
# chosen. Each real box is closed with Enter; after each the program still takes input (an
# icon is chosen and the title read), and in the end closing the main window exits with 0.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/message-box-fail.png"

tree="$E2E_TMP/arbol"
mkdir -p "$tree/quitada" "$tree/otra/borrada"
for name in a b c; do convert -size 16x16 xc:green "ICO:$tree/otra/$name.ico"; done

# The lists in the main window, in its pixels (twips / 15).
dirs=(208 40 129 66)

key() { xdotool key "$@"; sleep 0.2; }

# The message box titled with the program's name, shown over the main window.
find_box() { timeout 30 xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name '^Orvanto$' 2>/dev/null | head -n1; }

# Closes the box with Enter and sees the program go on.
close_box_with_enter() {
    local box=$1 what=$2 i
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    key Return
    for i in $(seq 200); do
        xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable' || break
        sleep 0.05
    done
    ! xwininfo -id "$box" 2>/dev/null | grep -q 'Map State: IsViewable' || fail "Enter did not close the box for $what"
    sleep 0.5
    kill -0 "$APP_PID" 2>/dev/null || { wait_exit "$APP_PID" 1; fail "closing the box for $what ended the program (status $EXIT_STATUS)"; }
    [[ -n "$(timeout 5 xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Orvanto - Versión|^Orvanto   Versión' 2>/dev/null)" ]] ||
        fail "no main window after the box for $what"
}

# 1. The folder the lists show is removed; a click in the folder list reports it once.
start_app "$tree/quitada"
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super
rmdir "$tree/quitada"
# The open folder is the selected entry.
read -r top height <<<"$(selected_band "$main" "${dirs[@]}")" || true
[[ -n "${top:-}" && "${height:-0}" -gt 6 ]] || fail "no entry of the folder list is shown selected"
click_in "$main" $((dirs[0] + 50)) $((top + height / 2))
box=$(find_box) || true
[[ -n "$box" ]] || fail "no message box after clicking the folder list of a removed folder"
shot "$box" message-removed-folder
close_box_with_enter "$box" "a click on a removed folder"
xdotool mousemove 0 0
# The folder list has opened the folder above the removed one: the root entry, chosen
# from the keyboard, is a click that reports nothing.
key Home
[[ -z "$(timeout 1 xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name '^Orvanto$' 2>/dev/null)" ]] ||
    fail "a box after Home in the folder list, once it had left the removed folder"

# The program takes input: the root is opened from the keyboard, then the folders down to
# "otra" by typing their names, and an icon there is chosen.
key Return # opens the root
IFS=/ read -ra parts <<<"${tree#/}/otra"
for part in "${parts[@]}"; do
    xdotool type --delay 20 "$part"
    sleep 0.2
    key Return
done
key Up # the parent selected: a click in the folder list, the file list shows "otra"
key Tab
key Down
wait_title "$main" "Orvanto - Versión 1.0.8 a.ico"

# 2. A folder removed after it was listed, opened with a double click.
rmdir "$tree/otra/borrada"
key shift+Tab # back into the folder list, on the parent of "otra"
key Down      # "otra"
key Down      # "borrada"
read -r top height <<<"$(selected_band "$main" "${dirs[@]}")" || true
[[ -n "${top:-}" && "${height:-0}" -gt 6 ]] || fail "no entry of the folder list is shown selected"
read -r ox oy <<<"$(client_origin "$main")"
xdotool mousemove $((ox + dirs[0] + 50)) $((oy + top + height / 2)) click --repeat 2 --delay 60 1
box=$(find_box) || true
[[ -n "$box" ]] || fail "no message box after double-clicking a removed folder"
shot "$box" message-double-click
close_box_with_enter "$box" "a double click on a removed folder"
key Tab # the file list, refilled by the clicks in the folder list: no entry is current
key End # the first key only makes the first entry current
key End # c.ico
wait_title "$main" "Orvanto - Versión 1.0.8 c.ico"

wmctrl -i -c "$main"
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "closing the main window: exit status $EXIT_STATUS"

# 3. A drive taken away while it is listed: "Favor insertar Disco". The drive is a folder
# mounted in a mount namespace of the program's own, so nothing outside the test changes;
# where namespaces are not allowed this part is skipped.
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here for a drive that goes away"
    exit 77
fi
mkdir -p "$tree/disco"
(cd "$tree/otra" && exec unshare -m --propagation private sh -c \
    'mount -t tmpfs orvanto-e2e /media && mkdir /media/orvanto-e2e && mount --bind "$1" /media/orvanto-e2e && exec "$2"' \
    sh "$tree/disco" "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS+=("$APP_PID")
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found in the mount namespace"
# The drive goes as a desktop takes one away: unmounted, its mount folder removed.
nsenter -t "$APP_PID" -m -r sh -c 'umount /media/orvanto-e2e && rmdir /media/orvanto-e2e' ||
    fail "could not take the drive away"
xdotool keyup alt ctrl shift super
xdotool windowactivate --sync "$main" 2>/dev/null || true
# The drive list has the focus; its entries are those of the start. Opening it would
# read them again, without the drive that went away.
key End # the last drive, the one taken away
box=$(find_box) || true
[[ -n "$box" ]] || fail "no message box after choosing a drive that went away"
shot "$box" message-drive
close_box_with_enter "$box" "a drive that went away"
key Tab
key Tab
key Down # a.ico, in the start folder
wait_title "$main" "Orvanto - Versión 1.0.8 a.ico"
wmctrl -i -c "$main"
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "closing the main window after the drive: exit status $EXIT_STATUS"
echo "PASS"
