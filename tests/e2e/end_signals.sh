# SPDX-License-Identifier: MIT
# The system's requests to end (SIGTERM at log-off and shutdown, SIGHUP when the terminal
# goes) end the program as "Cerrar" does: status 0, its windows gone, nothing of it left
# running. Each is sent to the program at rest and to the program holding a message box.
source "$(dirname "$0")/lib.sh"
start_x

dirs=(208 40 129 66) # the folder list in the main window's pixels

run_case() {
    local signal=$1 with_box=$2 what="SIG$1${2:+ with a message box open}" box top height
    step "$what"
    mkdir -p "$E2E_TMP/arbol/quitada"
    start_main "$E2E_TMP/arbol/quitada"
    if [[ -n "$with_box" ]]; then
        # The folder shown is removed and the folder list clicked: a box reports it.
        rmdir "$E2E_TMP/arbol/quitada"
        read -r top height <<<"$(selected_band "$MAIN" "${dirs[@]}")" || true
        [[ -n "${top:-}" ]] || fail "$what: no entry of the folder list is shown selected"
        click_in "$MAIN" $((dirs[0] + 50)) $((top + height / 2))
        wait_window box '^Orvanto$' "the message box ($what)"
    fi
    local children child
    children=$(pgrep -P "$APP_PID" || true)
    kill -s "$signal" "$APP_PID"
    wait_exit "$APP_PID" "$E2E_PATIENCE"
    [[ "$EXIT_STATUS" == 0 ]] || fail "$what: exit status $EXIT_STATUS"
    [[ -z "$(xdotool search --pid "$APP_PID" 2>/dev/null)" ]] || fail "$what: a window of the program is left"
    for child in $children; do
        ! kill -0 "$child" 2>/dev/null || fail "$what: the program's child $child is left running"
    done
}

for signal in TERM HUP; do
    run_case "$signal" ""
    run_case "$signal" box
done
echo PASS
