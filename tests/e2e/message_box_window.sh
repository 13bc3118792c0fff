# SPDX-License-Identifier: MIT
# A message box belongs to the window that raised it and cannot be lost: it is transient
# for the main window, asks for neither minimise nor maximise, and when openbox minimises
# or maximises it all the same, it comes back as it was, in sight, and still answers;
# the main window stays in sight too, and takes input once the box is closed.
source "$(dirname "$0")/lib.sh"
start_x
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/message-box-window-fail.png"

tree="$E2E_TMP/arbol"
mkdir -p "$tree/quitada"
for name in a b; do convert -size 16x16 xc:green "ICO:$tree/$name.ico"; done
dirs=(208 40 129 66) # the folder list in the main window's pixels

start_app "$tree/quitada"
main=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_viewable() {
    local i
    for i in $(seq 200); do viewable "$1" && return 0; sleep 0.05; done
    return 1
}

# The folder shown is removed; a click on it in the folder list raises the box.
rmdir "$tree/quitada"
read -r top height <<<"$(selected_band "$main" "${dirs[@]}")" || true
[[ -n "${top:-}" ]] || fail "no entry of the folder list is shown selected"
click_in "$main" $((dirs[0] + 50)) $((top + height / 2))
box=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name '^Orvanto$' 2>/dev/null | head -n1) || true
[[ -n "$box" ]] || fail "no message box"
shot "$box" message-box-window

# Transient for the main window.
transient=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[[ -n "$transient" && $((transient)) == $((main)) ]] ||
    fail "the box is transient for '${transient:-nothing}', not for the main window $main"
# Motif hints: functions (second field) without minimise (8) and maximise (16), and the same
# for the decorations' buttons (third field: 32 minimise, 64 maximise).
read -r flags functions decorations <<<"$(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g' | awk '{print $1, $2, $3}')"
[[ -n "${functions:-}" ]] || fail "the box has no Motif hints"
(((flags & 1) && !(functions & 1) && !(functions & 24))) || fail "the box offers minimise or maximise: functions $functions"
(((flags & 2) && !(decorations & 1) && !(decorations & 96))) || fail "the box asks for minimise or maximise buttons: decorations $decorations"

# Minimised, as the title bar's button does: it comes back, and so does the main window.
before=$(xwininfo -id "$box" | awk '/Absolute|Width|Height/ {print $NF}' | tr '\n' ' ')
xdotool windowminimize "$box"
sleep 1
wait_viewable "$box" || fail "the minimised box stayed out of sight"
wait_viewable "$main" || fail "the main window stayed out of sight after the box was minimised"
! xprop -id "$box" _NET_WM_STATE | grep -q HIDDEN || fail "the box is still marked hidden"
# Maximised by a command: it comes back to its size and place.
wmctrl -i -r "$box" -b add,maximized_vert,maximized_horz
sleep 1
! xprop -id "$box" _NET_WM_STATE | grep -q MAXIMIZED || fail "the box stayed maximised"
after=$(xwininfo -id "$box" | awk '/Absolute|Width|Height/ {print $NF}' | tr '\n' ' ')
[[ "$after" == "$before" ]] || fail "the box moved or grew from $before to $after"
shot "$box" message-box-window-back

# The box still answers; once it is closed the main window takes input.
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
for i in $(seq 200); do viewable "$box" || break; sleep 0.05; done
! viewable "$box" || fail "Enter did not close the box"
# The folder list has opened the folder above the removed one: a click there (Home, the
# root entry) points the file list at it, and the first icon is chosen.
for key in Home Tab Down; do xdotool key "$key"; sleep 0.2; done
wait_title "$main" "Orvanto - Versión 1.0.8 a.ico"
wmctrl -i -c "$main"
wait_exit "$APP_PID" 10
[[ "$EXIT_STATUS" == 0 ]] || fail "closing the main window: exit status $EXIT_STATUS"
echo PASS
