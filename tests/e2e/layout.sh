# SPDX-License-Identifier: MIT
# The main window as the user first sees it, photographed under a real window manager and
# checked at a few telling pixels: the line, the panel's six pictures drawn exactly from
# their files on the window's colour, the two buttons, the title label.
# E2E_KEEP_SHOT=FILE keeps the screenshot for a look.
source "$(dirname "$0")/lib.sh"
start_x
start_main
win=$MAIN
[[ "$(client_size "$win")" == "345x218" ]] || fail "client area is $(client_size "$win")"

# The window icon is the program icon, both of its images.
icon=$(xprop -id "$win" _NET_WM_ICON)
grep -q 'Icon (32 x 32)' <<<"$icon" && grep -q 'Icon (16 x 16)' <<<"$icon" || fail "window icon lacks its 32 and 16 pixel images"

shot="$E2E_TMP/main.png"
import -window "$win" "$shot"
if [[ -n "${E2E_KEEP_SHOT:-}" ]]; then cp "$shot" "$E2E_KEEP_SHOT"; fi
[[ $(identify -format '%wx%h' "$shot") == "345x218" ]] || fail "screenshot is $(identify -format '%wx%h' "$shot")"

px() { convert "$shot" -format '%[hex:p{'"$1,$2"'}]' info:; }
bg=$(px 2 2)

# The line: from (8, 168) to (200, 168), one pixel, in one dark colour; the window's colour around it.
ink=$(px 8 168)
[[ "$ink" != "$bg" ]] || fail "no line at (8, 168)"
for x in 9 100 150 199 200; do [[ $(px "$x" 168) == "$ink" ]] || fail "line broken at ($x, 168)"; done
for p in "7 168" "201 168" "100 167" "100 169"; do
    [[ $(px $p) == "$bg" ]] || fail "line spills over to ($p)"
done
# The window-text colour is dark.
lum=$(convert "$shot" -crop 1x1+100+168 -colorspace Gray -format '%[fx:int(255*p{0,0})]' info:)
(( lum < 100 )) || fail "the line is not dark: $ink"

# The panel: flat, in the window's colour up to its edges; its six pictures exactly as their files.
for p in "8 40" "192 40" "8 160" "192 160" "66 100"; do
    [[ $(px $p) == "$bg" ]] || fail "panel surface at ($p) is $(px $p), the window is $bg"
done
while read -r file x y; do
    convert -size 32x32 "xc:#$bg" "$ORVANTO_SOURCE/resources/$file[0]" -composite "$E2E_TMP/want.png"
    convert "$shot" -crop "32x32+$x+$y" +repage "$E2E_TMP/got.png"
    diff=$(differing_pixels "$E2E_TMP/got.png" "$E2E_TMP/want.png") || true
    [[ "$diff" == "0" ]] || fail "$file at ($x, $y): $diff pixels differ from the file"
done <<'SAMPLES'
wastebin.ico 24 56
envelope.ico 80 56
program.ico 136 56
book.ico 24 112
figure.ico 80 112
cubes.ico 136 112
SAMPLES

# The buttons, 65 x 25 at (32, 184) and (120, 184): drawn inside their rectangles, the window's
# colour just outside, and a dark caption across their middle.
dark_in() { # x y w h: pixels darker than 100 in the rectangle
    convert "$shot" -crop "$3x$4+$1+$2" +repage -colorspace Gray -threshold 39% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
for left in 32 120; do
    right=$((left + 64))
    [[ $(px $((left - 1)) 196) == "$bg" && $(px $((right + 1)) 196) == "$bg" ]] || fail "button at $left spills sideways"
    [[ $(px $((left + 32)) 183) == "$bg" && $(px $((left + 32)) 210) == "$bg" ]] || fail "button at $left spills up or down"
    [[ $(convert "$shot" -crop "65x25+$left+184" +repage -format '%k' info:) -gt 3 ]] || fail "button at $left not drawn"
    (( $(dark_in $((left + 8)) 190 49 13) > 15 )) || fail "button at $left has no caption"
    (( $(dark_in $left 176 65 7) == 0 )) || fail "something dark above the button at $left"
done
# "Acerca de.." is wider than "Cerrar".
(( $(dark_in 120 190 65 13) > $(dark_in 32 190 65 13) )) || fail "the captions do not look like theirs"

# The title label "Orvanto." top left, in bold dark letters; empty window's colour beneath it.
(( $(dark_in 16 8 90 24) > 80 )) || fail "no title label"
(( $(dark_in 16 34 185 5) == 0 )) || fail "something drawn between the title and the panel"
echo "PASS"
