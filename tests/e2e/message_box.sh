# SPDX-License-Identifier: MIT
# Every message box the user can meet leaves the program running: the shown folder removed
# and the folder list clicked, a removed folder double-clicked, a drive taken away and
# chosen. Each real box is closed with Enter; after each the program still takes input (an
# icon is chosen and the title read), and in the end closing the main window exits with 0.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x

tree="$E2E_TMP/arbol"
mkdir -p "$tree/quitada" "$tree/otra/borrada"
for name in a b c; do convert -size 16x16 xc:green "ICO:$tree/otra/$name.ico"; done

# The lists in the main window, in its pixels (twips / 15).
dirs=(208 40 129 66)

# The message box, titled with the program's name, shown over the main window.
box_shown() { window_shown '^Orvanto$'; }

# Closes the box with Enter and sees the program go on.
close_box_with_enter() {
    local box=$1 what=$2
    activate "$box" "the box for $what"
    key Return
    wait_hidden "$box" "Enter did not close the box for $what"
    # Ending would follow the box's close at once: the main window must be active again.
    wait_until "$E2E_PATIENCE" "the main window active after the box for $what" is_active "$MAIN"
    kill -0 "$APP_PID" 2>/dev/null || { wait_exit "$APP_PID" 1; fail "closing the box for $what ended the program (status $EXIT_STATUS)"; }
}

# 1. The folder the lists show is removed; a click in the folder list reports it once.
step "a click on a removed folder"
start_main "$tree/quitada"
rmdir "$tree/quitada"
# The open folder is the selected entry.
read -r top height <<<"$(selected_band "$MAIN" "${dirs[@]}")" || true
[[ -n "${top:-}" && "${height:-0}" -gt 6 ]] || fail "no entry of the folder list is shown selected"
click_in "$MAIN" $((dirs[0] + 50)) $((top + height / 2))
wait_window box '^Orvanto$' "a message box after clicking the folder list of a removed folder"
shot "$box" message-removed-folder
close_box_with_enter "$box" "a click on a removed folder"
xdotool mousemove 0 0
# The folder list has opened the folder above the removed one: the root entry, chosen
# from the keyboard, is a click that reports nothing.
key Home
! box_shown || fail "a box after Home in the folder list, once it had left the removed folder"

# The program takes input: the root is opened from the keyboard, then the folders down to
# "otra" by typing their names, and an icon there is chosen.
key Return # opens the root
# The folder list's picture, to see when the keys typed in it have been handled.
folders_picture() {
    import -window "$MAIN" "$E2E_TMP/window.png"
    convert "$E2E_TMP/window.png" -crop "${dirs[2]}x${dirs[3]}+${dirs[0]}+${dirs[1]}" +repage "$E2E_TMP/$1.png"
}
folders_changed() {
    local differ
    folders_picture now
    differ=$(differing_pixels "$E2E_TMP/before.png" "$E2E_TMP/now.png") && ((differ > 0))
}
IFS=/ read -ra parts <<<"${tree#/}/otra"
for part in "${parts[@]}"; do
    folders_picture before
    xdotool type --delay 20 "$part"
    key Return
    wait_until "$E2E_PATIENCE" "the folder list to change after '$part' and Enter" folders_changed
    # The list's type-ahead joins the keys typed within its interval into one name: the next
    # name is typed well after this one has been handled.
    outlast_toolkit_interval
done
key Up # the parent selected: a click in the folder list, the file list shows "otra"
key Tab
key Down
wait_title "$MAIN" "Orvanto - Versión 1.0.8 a.ico"
! box_shown || fail "a box while the folders were opened from the keyboard"

# 2. A folder removed after it was listed, opened with a double click.
step "a double click on a removed folder"
rmdir "$tree/otra/borrada"
key shift+Tab # back into the folder list, on the parent of "otra"
key Down      # "otra"
key Down      # "borrada"
read -r top height <<<"$(selected_band "$MAIN" "${dirs[@]}")" || true
[[ -n "${top:-}" && "${height:-0}" -gt 6 ]] || fail "no entry of the folder list is shown selected"
read -r ox oy <<<"$(client_origin "$MAIN")"
xdotool mousemove $((ox + dirs[0] + 50)) $((oy + top + height / 2)) click --repeat 2 --delay 60 1
wait_window box '^Orvanto$' "a message box after double-clicking a removed folder"
shot "$box" message-double-click
close_box_with_enter "$box" "a double click on a removed folder"
key Tab # the file list, refilled by the clicks in the folder list: no entry is current
key End # the first key only makes the first entry current
key End # c.ico
wait_title "$MAIN" "Orvanto - Versión 1.0.8 c.ico"
! box_shown || fail "a second box after the double click on a removed folder"
close_main

# 3. A drive taken away while it is listed: "Favor insertar Disco". The drive is a folder
# mounted in a mount namespace of the program's own, so nothing outside the test changes;
# where namespaces are not allowed this part is skipped.
step "a drive taken away"
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here for a drive that goes away"
    exit 77
fi
mkdir -p "$tree/disco"
# The drive is the last one listed. A volume that another program on this machine mounts
# meanwhile (a build root's binds, a disk plugged in) would be listed after it: in the
# namespace the program sees no volume but the root, those that hold the program, and the
# drive. Folders of the system itself are never listed, and are kept.
cat >"$E2E_TMP/drive.sh" <<'DRIVE'
for m in $(awk '{print $5}' /proc/self/mountinfo | sort -r); do
    case $m in
    / | /proc* | /sys* | /dev* | /run | /run/[!m]* | /snap* | /boot* | /efi* | /usr* | /var* | /tmp* | /etc* | /opt*) ;;
    *) case $2/ in "$m"/*) ;; *) umount -l "$m" ;; esac ;;
    esac
done
mount -t tmpfs orvanto-e2e /media && mkdir /media/orvanto-e2e && mount --bind "$1" /media/orvanto-e2e && exec "$2"
DRIVE
(cd "$tree/otra" && exec unshare -m --propagation private sh "$E2E_TMP/drive.sh" "$tree/disco" "$ORVANTO_BIN") \
    >"$E2E_TMP/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS+=("$APP_PID")
wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the main window in the mount namespace"
# The drive goes as a desktop takes one away: unmounted, its mount folder removed.
nsenter -t "$APP_PID" -m -r sh -c 'umount /media/orvanto-e2e && rmdir /media/orvanto-e2e' ||
    fail "could not take the drive away"
xdotool keyup alt ctrl shift super
activate "$MAIN" "the main window in the mount namespace"
# The drive list has the focus; its entries are those of the start. Opening it would
# read them again, without the drive that went away.
key End # the last drive, the one taken away
wait_window box '^Orvanto$' "a message box after choosing a drive that went away"
shot "$box" message-drive
close_box_with_enter "$box" "a drive that went away"
key Tab
key Tab
key Down # a.ico, in the start folder
wait_title "$MAIN" "Orvanto - Versión 1.0.8 a.ico"
close_main "closing the main window after the drive"
echo "PASS"
