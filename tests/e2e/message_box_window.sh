# SPDX-License-Identifier: MIT
# A message box belongs to the window that raised it and cannot be lost: it is transient
# for the main window, asks for neither minimise nor maximise (openbox, which minimises it
# all the same, then offers no maximise), and when openbox minimises it or puts it full
# screen, it comes back as it was, in sight, and still answers; the main window stays in
# sight too, and takes input once the box is closed.
source "$(dirname "$0")/lib.sh"
start_x

tree="$E2E_TMP/arbol"
mkdir -p "$tree/quitada"
for name in a b; do convert -size 16x16 xc:green "ICO:$tree/$name.ico"; done
dirs=(208 40 129 66) # the folder list in the main window's pixels

start_main "$tree/quitada"

step "the box raised"
# The folder shown is removed; a click on it in the folder list raises the box.
rmdir "$tree/quitada"
read -r top height <<<"$(selected_band "$MAIN" "${dirs[@]}")" || true
[[ -n "${top:-}" ]] || fail "no entry of the folder list is shown selected"
click_in "$MAIN" $((dirs[0] + 50)) $((top + height / 2))
wait_window box '^Orvanto$' "a message box after a click on the removed folder"
shot "$box" message-box-window

# Transient for the main window.
transient=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
[[ -n "$transient" && $((transient)) == $((MAIN)) ]] ||
    fail "the box is transient for '${transient:-nothing}', not for the main window $MAIN"
# Motif hints: functions (second field) without minimise (8) and maximise (16), and the same
# for the decorations' buttons (third field: 32 minimise, 64 maximise).
read -r flags functions decorations <<<"$(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g' | awk '{print $1, $2, $3}')"
[[ -n "${functions:-}" ]] || fail "the box has no Motif hints"
(((flags & 1) && !(functions & 1) && !(functions & 24))) || fail "the box offers minimise or maximise: functions $functions"
(((flags & 2) && !(decorations & 1) && !(decorations & 96))) || fail "the box asks for minimise or maximise buttons: decorations $decorations"
# Of a window of one fixed size, openbox offers no maximise.
allowed=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
[[ "$allowed" != *MAXIMIZE* ]] || fail "the window manager offers to maximise the box: $allowed"

# What happened to the box, from its structure events as xev records them.
watch_events "$box"
events="$E2E_TMP/xev-$box.log"
geometry_of() { xwininfo -id "$1" | awk '/Absolute|Width|Height/ {print $NF}' | tr '\n' ' '; }

step "the box minimised"
# Minimised, as the title bar's button does: the window manager takes it out of sight
# (UnmapNotify), and it comes back (MapNotify after it), and so does the main window.
before=$(geometry_of "$box")
xdotool windowminimize "$box"
back_in_sight() {
    E2E_SEEN="$(grep -o 'UnmapNotify\|MapNotify' "$events" | paste -sd ' '); $(xprop -id "$box" _NET_WM_STATE)"
    awk '/UnmapNotify/ { unmapped = 1 } unmapped && /^MapNotify/ { mapped = 1 } END { exit !mapped }' "$events" &&
        viewable "$box" && ! xprop -id "$box" _NET_WM_STATE | grep -q HIDDEN
}
wait_until "$E2E_PATIENCE" "the minimised box to come back in sight, not marked hidden" back_in_sight
wait_viewable "$MAIN" "the main window stayed out of sight after the box was minimised"

step "the box put full screen"
# Full screen by a command: the window manager takes its frame away and puts it in the
# screen's corner (the configure event it sends tells the place on the screen), and it comes
# back to its size and place.
: >"$events"
wmctrl -i -r "$box" -b add,fullscreen
back_as_it_was() {
    E2E_SEEN="$(xprop -id "$box" _NET_WM_STATE), at $(geometry_of "$box"), was at $before"
    awk '/ConfigureNotify.*synthetic YES/ { told = 1; next } told && /\(0,0\)/ { corner = 1 } { told = 0 }
         END { exit !corner }' "$events" || { E2E_SEEN="never put in the screen's corner; $E2E_SEEN"; return 1; }
    ! xprop -id "$box" _NET_WM_STATE | grep -q FULLSCREEN && [[ "$(geometry_of "$box")" == "$before" ]]
}
wait_until "$E2E_PATIENCE" "the box put full screen, then back to its size and place" back_as_it_was
shot "$box" message-box-window-back

step "the box closed"
# The box still answers; once it is closed the main window takes input.
activate "$box" "the message box"
xdotool key Return
wait_hidden "$box" "Enter did not close the box"
# The folder list has opened the folder above the removed one: a click there (Home, the
# root entry) points the file list at it, and the first icon is chosen.
key Home
key Tab
key Down
wait_title "$MAIN" "Orvanto - Versión 1.0.8 a.ico"
close_main
echo PASS
