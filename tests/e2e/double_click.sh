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
E2E_SHOT_ON_FAIL="$E2E_TMP/fail.png"
start_app "$icons"
main=$(find_window "$APP_PID" '^Orvanto   Versión') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super

double_click_in() {
    local win=$1 x=$2 y=$3 ox oy
    read -r ox oy <<<"$(client_origin "$win")"
    xdotool mousemove $((ox + x)) $((oy + y))
    sleep 0.2
    xdotool click --repeat 2 --delay 50 1
}
visible_named() { xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | wc -l; }

# The About dialog ("Acerca de.." at 120,184, 65 x 25); the author line at 16,151 (258 x 79).
click_in "$main" 152 196
about=$(find_window "$APP_PID" '^Acerca de Orvanto$') || true
[[ -n "$about" ]] || fail "no About dialog after Acerca de.."
double_click_in "$about" 100 200
for i in $(seq 100); do [[ -s "$E2E_TMP/opened" ]] && break; sleep 0.05; done
sleep 1 # time for a second call, were there one
[[ -s "$E2E_TMP/opened" ]] || fail "the desktop's opener was not called"
calls=$(wc -l <"$E2E_TMP/opened")
((calls == 1)) || fail "a double click on the author line opened the website $calls times"
[[ "$(head -n1 "$E2E_TMP/opened")" == "$ORVANTO_WEBSITE" ]] || fail "opener was given '$(head -n1 "$E2E_TMP/opened")'"
xdotool key Escape
for i in $(seq 60); do (($(visible_named '^Acerca de Orvanto$') == 0)) && break; sleep 0.05; done

# The icon chosen (the file list's first entry, File1 at 208,112), then Prueba opened by
# a click on the normal preview (Image1 at 24,48).
click_in "$main" 240 120
for i in $(seq 100); do [[ "$(window_title "$main")" == *azul.ico ]] && break; sleep 0.05; done
[[ "$(window_title "$main")" == *azul.ico ]] || fail "the icon was not chosen: '$(window_title "$main")'"
click_in "$main" 40 64
prueba=$(find_window "$APP_PID" '^Prueba$') || true
[[ -n "$prueba" ]] || fail "Prueba did not appear"
sleep 0.3

# A double click on its surface, beside the picture box (56,16, 49 x 49).
double_click_in "$prueba" 10 10
dialog=$(find_window "$APP_PID" '^Selecciona color$') || true
[[ -n "$dialog" ]] || fail "the colour dialog did not open"
sleep 1
dialogs=$(visible_named '^Selecciona color$')
((dialogs == 1)) || fail "$dialogs colour dialogs are open"
[[ -n "${E2E_SHOT_DIR:-}" ]] && import -window "$dialog" "$E2E_SHOT_DIR/double-click-colour-dialog.png"
# Esc closes a dialog in its ordinary state; one picking from the screen would only stop picking.
xdotool key Escape
for i in $(seq 60); do (($(visible_named '^Selecciona color$') == 0)) && break; sleep 0.05; done
(($(visible_named '^Selecciona color$') == 0)) || fail "Esc did not close the colour dialog: it was picking from the screen"
sleep 1
(($(visible_named '^Selecciona color$') == 0)) || fail "a second colour dialog opened"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
