# SPDX-License-Identifier: MIT
# A way out of a folder that has gone. The open folder (and its parent) removed, a click in
# the folder list reports it once; the folder list then stands on the nearest folder above
# that is still there, so the arrow keys bring no box back, and the next click points the
# file list there. The same for a drive whose disk is taken out while its root is open: the
# click reports that the drive is not ready, and the lists stay usable. With E2E_SHOT_DIR
# set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x

tree="$E2E_TMP/arbol"
mkdir -p "$tree/arriba/medio/abajo" "$tree/disco"
convert -size 16x16 xc:blue "ICO:$tree/arriba/queda.ico"
convert -size 16x16 xc:red "ICO:$tree/disco/d.ico"
convert -size 16x16 xc:green "ICO:$E2E_TMP/montaje.ico"
dirs=(208 40 129 66) # the folder list in the main window's pixels

# The message box, titled with the program's name.
box_shown() { window_shown '^Orvanto$'; }

# Clicks the open folder, the selected entry of the folder list; a box must answer.
click_open_folder() {
    local what=$1 box
    read -r top height <<<"$(selected_band "$MAIN" "${dirs[@]}")" || true
    [[ -n "${top:-}" && "${height:-0}" -gt 6 ]] || fail "$what: no entry of the folder list is shown selected"
    click_in "$MAIN" $((dirs[0] + 50)) $((top + height / 2))
    xdotool mousemove 0 0
    wait_window box '^Orvanto$' "a message box after a click in the folder list ($what)"
    shot "$box" "folder-gone-$2-box"
    activate "$box" "the message box ($what)"
    key Return
    wait_hidden "$box" "$what: Enter did not close the box"
}

# The arrow keys move in the folder list without bringing a box back: each key is handled
# before the next, and the box would open while its key is handled.
no_box_on_keys() {
    local what=$1 k
    for k in Down Up; do
        key "$k"
        ! box_shown || fail "$what: $k in the folder list brought a box back"
    done
}

# 1. The open folder and its parent are removed.
step "a removed folder"
start_main "$tree/arriba/medio/abajo"
rm -r "$tree/arriba/medio"
click_open_folder "a removed folder" removed
shot "$MAIN" folder-gone-recovered
no_box_on_keys "a removed folder"
# Home selects the root entry: a click, and the file list shows the folder now open.
key Home
key Tab
key Down
wait_title "$MAIN" "Orvanto - Versión 1.0.8 queda.ico"
! box_shown || fail "a box opened in the folder list after the recovery"
close_main

# 2. A drive whose disk is taken out while its root is open. The drive is a folder mounted
# in a mount namespace of the program's own, on a folder that stays when it is unmounted;
# where namespaces are not allowed this part is skipped.
step "a drive whose disk is taken out"
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here for a drive that goes away"
    exit 77
fi
(cd / && exec unshare -m --propagation private sh -c \
    'mount -t tmpfs orvanto-e2e /media && cp "$3" /media/ && mkdir /media/orvanto-e2e &&
     mount --bind "$1" /media/orvanto-e2e && cd /media/orvanto-e2e && exec "$2"' \
    sh "$tree/disco" "$ORVANTO_BIN" "$E2E_TMP/montaje.ico") >"$E2E_TMP/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS+=("$APP_PID")
wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the main window in the mount namespace"
nsenter -t "$APP_PID" -m -r umount -l /media/orvanto-e2e || fail "could not take the disk out"
xdotool keyup alt ctrl shift super
click_open_folder "a drive whose disk was taken out" drive
shot "$MAIN" folder-gone-drive-recovered
no_box_on_keys "a drive whose disk was taken out"
key Home
key Tab
key Down
wait_title "$MAIN" "Orvanto - Versión 1.0.8 montaje.ico"
! box_shown || fail "a box opened in the folder list after the drive went"
close_main "closing the main window after the drive"
echo PASS
