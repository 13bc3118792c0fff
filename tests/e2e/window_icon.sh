# SPDX-License-Identifier: MIT
# The window icon the window manager gets when the user chooses an icon file: its images
# up to 128 px, each with its own pixels, and the 256 px one left out; a file whose only
# image is 256 px gives that image alone. Read back from _NET_WM_ICON, as a task bar does.
source "$(dirname "$0")/lib.sh"
start_x
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/window-icon-fail.png"

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
# Each image one colour of its own, so a size read back can be told from another one
# scaled. The title is written after the icon, so the icon is there once the title is.
# ImageMagick stores the 256 px image as a PNG entry, as icon editors do.
part() { convert -size "$1x$1" "xc:$2" "PNG32:$E2E_TMP/part$1.png" && echo "$E2E_TMP/part$1.png"; }
convert "$(part 16 '#c81e1e')" "$(part 32 '#2850dc')" "$(part 256 '#28a028')" "$icons/a-tres.ico"
convert "$(part 256 '#e0a000')" "$icons/b-grande.ico"

# The window icon's images as "WIDTHxHEIGHT=AARRGGBB" (its first pixel), one a line;
# xprop reads 250,000 bytes unless told more, and every image of the file would take more.
icon_images() {
    xprop -len 4000000 -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
        awk -F'= ' '{ n = split($2, c, ", "); at = 1
                      while (at + 1 <= n) { w = c[at]; h = c[at + 1]
                          printf "%dx%d=%08x\n", w, h, c[at + 2]; at += 2 + w * h } }'
}

start_app "$icons"
win=$(find_window "$APP_PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$win" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super

# The first entry of the file list (File1 at 208, 112 px in the client area).
read -r mx my <<<"$(client_origin "$win")"
xdotool mousemove $((mx + 240)) $((my + 120)) click 1
wait_title "$win" "Orvanto - Versión 1.0.8 a-tres.ico"
got=$(icon_images "$win" | sort)
want=$(printf '%s\n' 16x16=ffc81e1e 32x32=ff2850dc)
[[ "$got" == "$want" ]] || fail "window icon of the 16, 32 and 256 px file holds: $(echo $got)"

# Down to the next file: its one 256 px image is handed over alone.
xdotool key Down
wait_title "$win" "Orvanto - Versión 1.0.8 b-grande.ico"
got=$(icon_images "$win")
[[ "$got" == "256x256=ffe0a000" ]] || fail "window icon of the 256 px file holds: $(echo $got)"

wmctrl -i -c "$win"
wait_exit "$APP_PID" 3
[[ "$EXIT_STATUS" == "0" ]] || fail "program after closing the main window: $EXIT_STATUS"
echo "PASS"
