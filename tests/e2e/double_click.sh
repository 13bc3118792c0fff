# SPDX-License-Identifier: MIT
# Real double clicks, as the X server delivers them: on the About dialog's author line the
# website is handed to the desktop's opener once; on the test window's surface one colour
# dialog opens, in its ordinary state (Esc closes it: it is not picking a colour from the
# screen), and no second one follows.
source "$(dirname "$0")/lib.sh"
: "${ORVANTO_WEBSITE:?the configured website address}"

stand_in_opener

start_x
icons="$E2E_TMP/iconos"
mkdir -p "$icons"
convert -size 32x32 xc:'#2850dc' "ICO:$icons/azul.ico"
convert -size 32x32 xc:'#28a028' "ICO:$icons/verde.ico"
start_main "$icons"

double_click_in() {
    local win=$1 x=$2 y=$3 ox oy
    read -r ox oy <<<"$(client_origin "$win")"
    xdotool mousemove $((ox + x)) $((oy + y)) click --repeat 2 --delay 50 1
}
visible_named() { xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | wc -l; }
none_named() { (($(visible_named "$1") == 0)); }

step "a double click on the author line"
# The About dialog ("Acerca de.." at 120,184, 65 x 25); the author line at 16,151 (258 x 79).
click_in "$MAIN" 152 196
wait_window about '^Acerca de Orvanto$' "the About dialog after Acerca de.."
double_click_in "$about" 100 200
wait_until "$E2E_PATIENCE" "a call of the desktop's opener" test -s "$E2E_TMP/opened"
# Esc is handled after both clicks: once the dialog is hidden and the openers it started have
# written, every call they made is in the file.
activate "$about" "the About dialog"
xdotool key Escape
wait_hidden "$about" "Esc did not hide the About dialog"
wait_until "$E2E_PATIENCE" "the desktop's openers to finish" openers_done
calls=$(wc -l <"$E2E_TMP/opened")
((calls == 1)) || fail "a double click on the author line opened the website $calls times"
[[ "$(head -n1 "$E2E_TMP/opened")" == "$ORVANTO_WEBSITE" ]] || fail "opener was given '$(head -n1 "$E2E_TMP/opened")'"

step "a double click on the test window"
# The icon chosen (the file list's first entry, File1 at 208,112), then Prueba opened by
# a click on the normal preview (Image1 at 24,48).
click_in "$MAIN" 240 120
wait_title "$MAIN" "Orvanto - Versión 1.0.8 azul.ico"
click_in "$MAIN" 40 64
wait_window prueba '^Prueba$' "Prueba after a click on the preview"
activate "$prueba" "Prueba"

# A double click on its surface, beside the picture box (56,16, 49 x 49).
double_click_in "$prueba" 10 10
wait_window dialog '^Selecciona color$' "the colour dialog after a double click on Prueba"
dialogs=$(visible_named '^Selecciona color$')
((dialogs == 1)) || fail "$dialogs colour dialogs are open"
[[ -n "${E2E_SHOT_DIR:-}" ]] && import -window "$dialog" "$E2E_SHOT_DIR/double-click-colour-dialog.png"
# Esc closes a dialog in its ordinary state; one picking from the screen would only stop picking.
activate "$dialog" "the colour dialog"
xdotool key Escape
wait_until "$E2E_PATIENCE" "Esc to close the colour dialog (a dialog picking from the screen would stay)" none_named '^Selecciona color$'
# No second dialog follows: a key handled after every event of the double click chooses the
# next icon, and only then is it certain that none opened.
activate "$MAIN" "the main window"
key Down
wait_title "$MAIN" "Orvanto - Versión 1.0.8 verde.ico"
none_named '^Selecciona color$' || fail "a second colour dialog opened"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
