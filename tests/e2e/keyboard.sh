# SPDX-License-Identifier: MIT
# The buttons from the keyboard, with real keys: Tab to "Acerca de.." and Enter opens the
# About dialog; there Enter and Esc press "Aceptar" wherever the focus is; Tab to "Cerrar"
# and Enter ends the program with status 0.
source "$(dirname "$0")/lib.sh"
start_x

start_main
activate "$MAIN" "the main window"

step "Enter on Acerca de.."
# The focus starts on the drive list: folder list, file list, "Acerca de..".
key Tab Tab Tab
shot "$MAIN" keyboard-focus-acerca
key Return
wait_window about '^Acerca de Orvanto$' "the About dialog after Enter on Acerca de.."
wait_until "$E2E_PATIENCE" "the About dialog to become the active window" is_active "$about"

# Enter and Esc press "Aceptar", with the focus on it and with the focus moved on.
for keys in "Return" "Tab Return" "Tab Escape" "KP_Enter"; do
    step "'$keys' in the About dialog"
    # shellcheck disable=SC2086 # one key a word
    key $keys
    wait_hidden "$about" "'$keys' did not hide the About dialog"
    wait_until "$E2E_PATIENCE" "the main window active after '$keys' in the About dialog" is_active "$MAIN"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after '$keys'"
    # The focus is back on "Acerca de..": Space opens the dialog again.
    key space
    wait_window again '^Acerca de Orvanto$' "the About dialog after Space on Acerca de.."
    [[ "$again" == "$about" ]] || fail "Space on Acerca de.. showed another window"
    wait_until "$E2E_PATIENCE" "the About dialog active after Space" is_active "$about"
done
key Escape
wait_hidden "$about" "Esc did not hide the About dialog"
wait_until "$E2E_PATIENCE" "the main window active after Esc" is_active "$MAIN"

step "Enter on Cerrar"
# One Tab more to "Cerrar": Enter ends the program.
key Tab
shot "$MAIN" keyboard-focus-cerrar
key Return
wait_exit "$APP_PID" "$E2E_PATIENCE"
[[ "$EXIT_STATUS" == 0 ]] || fail "Enter on Cerrar: $EXIT_STATUS"
echo "PASS"
