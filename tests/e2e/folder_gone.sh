# SPDX-License-Identifier: MIT
# A way out of a folder that has gone. The open folder (and its parent) removed, a click in
# the folder list reports it once; the folder list then stands on the nearest folder above
# that is still there, so the arrow keys bring no box back, and the next click points the
# file list there. The same for a drive whose disk is taken out while its root is open: the
# click reports that the drive is not ready, and the lists stay usable. With E2E_SHOT_DIR
# set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/folder-gone-fail.png"

tree="$E2E_TMP/arbol"
mkdir -p "$tree/arriba/medio/abajo" "$tree/disco"
convert -size 16x16 xc:blue "ICO:$tree/arriba/queda.ico"
convert -size 16x16 xc:red "ICO:$tree/disco/d.ico"
convert -size 16x16 xc:green "ICO:$E2E_TMP/montaje.ico"
dirs=(208 40 129 66) # the folder list in the main window's pixels

key() { xdotool key "$@"; sleep 0.2; }
find_box() { timeout "${1:-30}" xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name '^Orvanto$' 2>/dev/null | head -n1; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Clicks the open folder, the selected entry of the folder list; a box must answer.
click_open_folder() {
    local what=$1 box
    read -r top height <<<"$(selected_band "$main" "${dirs[@]}")" || true
    [[ -n "${top:-}" && "${height:-0}" -gt 6 ]] || fail "$what: no entry of the folder list is shown selected"
    click_in "$main" $((dirs[0] + 50)) $((top + height / 2))
    xdotool mousemove 0 0
    box=$(find_box) || true
    [[ -n "$box" ]] || fail "$what: no message box after a click in the folder list"
    shot "$box" "folder-gone-$2-box"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    key Return
    for i in $(seq 200); do viewable "$box" || break; sleep 0.05; done
    ! viewable "$box" || fail "$what: Enter did not close the box"
    sleep 0.3
}

# The arrow keys move in the folder list without bringing a box back.
no_box_on_keys() {
    local what=$1 k
    for k in Down Up; do
        key "$k"
        [[ -z "$(find_box 1)" ]] || fail "$what: $k in the folder list brought a box back"
    done
}

# 1. The open folder and its parent are removed.
start_app "$tree/arriba/medio/abajo"
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super
rm -r "$tree/arriba/medio"
click_open_folder "a removed folder" removed
shot "$main" folder-gone-recovered
no_box_on_keys "a removed folder"
# Home selects the root entry: a click, and the file list shows the folder now open.
key Home
[[ -z "$(find_box 1)" ]] || fail "a click in the folder list after the recovery brought a box"
key Tab
key Down
wait_title "$main" "Orvanto - Versión 1.0.8 queda.ico"
wmctrl -i -c "$main"
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "closing the main window: exit status $EXIT_STATUS"

# 2. A drive whose disk is taken out while its root is open. The drive is a folder mounted
# in a mount namespace of the program's own, on a folder that stays when it is unmounted;
# where namespaces are not allowed this part is skipped.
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
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found in the mount namespace"
nsenter -t "$APP_PID" -m -r umount -l /media/orvanto-e2e || fail "could not take the disk out"
xdotool keyup alt ctrl shift super
click_open_folder "a drive whose disk was taken out" drive
shot "$main" folder-gone-drive-recovered
no_box_on_keys "a drive whose disk was taken out"
key Home
[[ -z "$(find_box 1)" ]] || fail "a click in the folder list after the drive went brought a box"
key Tab
key Down
wait_title "$main" "Orvanto - Versión 1.0.8 montaje.ico"
wmctrl -i -c "$main"
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "closing the main window after the drive: exit status $EXIT_STATUS"
echo PASS
