# SPDX-License-Identifier: MIT
# Hostile files through the real X server, chosen one after another by keyboard: an icon of
# four PNG images near 1024 px (16 MiB of pixels, none small enough for a title bar), an
# 8 GiB sparse file, a file that became a pipe after the listing, text under the icon's
# name, and 65,535 entries naming one 1024 px PNG whose last row is broken (decoded once,
# refused once, for all five reads of the choice). The program goes on: the title names each
# file, no message box opens, and the large icon's smallest image reaches the window
# manager alone, scaled down to 128 px.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
python3 - "$icons/a grande.ico" <<'PY'
import struct, sys, zlib

def png(side):
    row = b"\x00" + b"\x20\x40\x80\xff" * side
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * side, 9)) + chunk(b"IEND", b"")

bodies = [png(side) for side in (1024, 1023, 1022, 1021)]
out = struct.pack("<HHH", 0, 1, len(bodies))
offset = 6 + 16 * len(bodies)
for body in bodies:
    out += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(body), offset)
    offset += len(body)
open(sys.argv[1], "wb").write(out + b"".join(bodies))
PY
python3 - "$icons/e repetido.ico" <<'PY'
import struct, sys, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

rows = bytearray((1 + 1024 * 4) * 1024)
rows[(1 + 1024 * 4) * 1023] = 5  # a filter that does not exist, on the last row
body = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1024, 1024, 8, 6, 0, 0, 0)) +
        chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
count = 65535
entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(body), 6 + 16 * count)
open(sys.argv[1], "wb").write(struct.pack("<HHH", 0, 1, count) + entry * count + body)
PY
truncate -s 8G "$icons/b disperso.ico"
echo 'no es un ícono' >"$icons/c tubo.ico"
echo 'tampoco' >"$icons/d texto.ico"

start_main "$icons"
win=$MAIN
# Listed as a plain file, then a pipe with nobody writing to it: opening it would block.
rm "$icons/c tubo.ico"
mkfifo "$icons/c tubo.ico"

read -r mx my <<<"$(client_origin "$win")"
expect_title() {
    step "$1 chosen"
    wait_title "$win" "Orvanto - Versión 1.0.8 $1"
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at $1"
    local shown
    shown=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l)
    ((shown == 1)) || fail "$shown windows shown after $1 (a message box?)"
}
xdotool mousemove $((mx + 240)) $((my + 120)) click 1
expect_title "a grande.ico"
# The window icon took the picture: its 1021 px image at 128 px, and nothing after it (xprop
# reads 250,000 bytes unless told more: room for the four images is asked for).
icon=$(xprop -len $((4 * (4 + 1024 * 1024 * 4))) -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | awk -F', ' '{ print $1 ", " $2 ", " NF }')
[[ "$icon" == "_NET_WM_ICON = 128, 128, $((2 + 128 * 128))" ]] || fail "window icon: ${icon:0:60}"
for name in "b disperso.ico" "c tubo.ico" "d texto.ico" "e repetido.ico"; do
    xdotool key Down
    expect_title "$name"
done
close_main
echo PASS
