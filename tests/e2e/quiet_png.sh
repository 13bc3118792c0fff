# SPDX-License-Identifier: MIT
# The terminal stays quiet: choosing icons of every PNG kind and a plain PNG file named .ico,
# each with a colour profile libpng finds fault with and bytes after the image data, prints
# nothing, and each of them is shown (the title names it).
# With E2E_SHOT_DIR set, the screenshot is kept there.
source "$(dirname "$0")/lib.sh"
[[ -x "${ORVANTO_PNG_PROBE:-}" ]] || fail "ORVANTO_PNG_PROBE does not name the probe"

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
QT_QPA_PLATFORM=offscreen "$ORVANTO_PNG_PROBE" write "$icons" 2>/dev/null || fail "the probe wrote no icons"
names=()
for file in "$icons"/*.ico; do names+=("$(basename "$file")"); done # as the file list sorts them
((${#names[@]} >= 6)) || fail "the probe wrote ${#names[@]} files"

start_x
E2E_SHOT_ON_FAIL="$E2E_TMP/fail.png"
start_app "$icons"
win=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$win" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super
# The first entry of the file list (File1 at 208, 112 px in the client area), then the
# others with the Down key, each choice loading the file five times.
click_in "$win" 240 120
for i in "${!names[@]}"; do
    ((i == 0)) || xdotool key Down
    want="Orvanto - Versión 1.0.8 ${names[i]}"
    for _ in $(seq 100); do
        [[ "$(window_title "$win")" == "$want" ]] && break
        sleep 0.05
    done
    [[ "$(window_title "$win")" == "$want" ]] || fail "title is '$(window_title "$win")', not '$want'"
done
if [[ -n "${E2E_SHOT_DIR:-}" ]]; then
    mkdir -p "$E2E_SHOT_DIR"
    import -window "$win" "$E2E_SHOT_DIR/quiet-png.png"
fi

wmctrl -i -c "$win"
wait_exit "$APP_PID" 20
[[ "$EXIT_STATUS" == 0 ]] || fail "the program did not end with status 0 ($EXIT_STATUS)"
if grep -q 'libpng' "$E2E_TMP/app.log"; then
    fail "libpng spoke on the terminal"
fi
echo "ok: ${#names[@]} PNG icons chosen, nothing on the terminal"
