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
start_main "$icons"
win=$MAIN
# The first entry of the file list (File1 at 208, 112 px in the client area), then the
# others with the Down key, each choice loading the file five times.
click_in "$win" 240 120
for i in "${!names[@]}"; do
    ((i == 0)) || xdotool key Down
    step "${names[i]} chosen"
    wait_title "$win" "Orvanto - Versión 1.0.8 ${names[i]}"
done
if [[ -n "${E2E_SHOT_DIR:-}" ]]; then
    mkdir -p "$E2E_SHOT_DIR"
    import -window "$win" "$E2E_SHOT_DIR/quiet-png.png"
fi

close_main
if grep -q 'libpng' "$E2E_TMP/app.log"; then
    fail "libpng spoke on the terminal"
fi
echo "ok: ${#names[@]} PNG icons chosen, nothing on the terminal"
