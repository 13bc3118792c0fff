# SPDX-License-Identifier: MIT
# The window icon the window manager gets when the user chooses an icon file: its images
# up to 128 px, each with its own pixels, and the 256 px one left out; a file whose only
# image is larger gives that image scaled smoothly down to 128 px, alone (a 1024 px image would
# be a property of 4 MiB); of several images of one size, the one the previews draw (the
# deepest, then the first listed). Read back from _NET_WM_ICON, as a task bar does.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
# Each image one colour of its own, so a size read back can be told from another one
# scaled. The title is written after the icon, so the icon is there once the title is.
# ImageMagick stores the 256 px image as a PNG entry, as icon editors do.
part() { convert -size "$1x$1" "xc:$2" "PNG32:$E2E_TMP/part$1.png" && echo "$E2E_TMP/part$1.png"; }
convert "$(part 16 '#c81e1e')" "$(part 32 '#2850dc')" "$(part 256 '#28a028')" "$icons/a-tres.ico"
convert "$(part 256 '#e0a000')" "$icons/b-grande.ico"
# Several images of one size, each a colour of its own: 32 px at 32, 24, 8 and 4 bits and
# 16 px at 4 and 8 bits; then five 32 px images of 8 bits.
python3 - "$icons/c-hondo.ico" "$icons/d-cinco.ico" <<'PY'
import struct, sys

def bitmap(side, bpp, rgb):
    r, g, b = rgb
    palette = b""
    if bpp == 32:
        row = bytes([b, g, r, 255]) * side
    elif bpp == 24:
        row = bytes([b, g, r]) * side
    else:  # every pixel the palette's entry 1, entry 0 black
        palette = bytes([0, 0, 0, 0, b, g, r, 0]) + bytes(4 * ((1 << bpp) - 2))
        row = (bytes([0x11]) * (side // 2)) if bpp == 4 else bytes([1]) * side
    row += bytes(-len(row) % 4)
    mask = bytes(4 * ((side + 31) // 32))  # all opaque
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, bpp, 0, len(row) * side, 0, 0, 0, 0)
    return header + palette + row * side + mask * side

def icon(path, entries):
    bodies = [bitmap(*e) for e in entries]
    out = struct.pack("<HHH", 0, 1, len(bodies))
    offset = 6 + 16 * len(bodies)
    for (side, bpp, _), body in zip(entries, bodies):
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, bpp, len(body), offset)
        offset += len(body)
    open(path, "wb").write(out + b"".join(bodies))

icon(sys.argv[1], [(32, 32, (0x20, 0x90, 0x30)), (32, 24, (0x90, 0x20, 0x30)),
                   (32, 8, (0x30, 0x20, 0x90)), (32, 4, (0x90, 0x90, 0x20)),
                   (16, 4, (0x10, 0x10, 0x80)), (16, 8, (0x80, 0x10, 0x10))])
icon(sys.argv[2], [(32, 8, (0x11 * (n + 1), 0x40, 0xc0)) for n in range(5)])
PY
# One 1024 px PNG image: its left half black and white stripes one pixel wide, its right half
# orange. Scaled smoothly, the stripes come out grey; taken pixel by pixel, black or white.
python3 - "$icons/e-mil.ico" <<'PY'
import struct, sys, zlib

side = 1024
row = b"\x00" + b"\x00\x00\x00\xff\xff\xff\xff\xff" * (side // 4) + b"\xf0\x80\x10\xff" * (side // 2)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
body = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
        chunk(b"IDAT", zlib.compress(row * side, 9)) + chunk(b"IEND", b""))
entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(body), 6 + 16)
open(sys.argv[1], "wb").write(struct.pack("<HHH", 0, 1, 1) + entry + body)
PY

# The window icon's images as "WIDTHxHEIGHT=AARRGGBB" (its first pixel), one a line;
# xprop reads 250,000 bytes unless told more, and every image of the file would take more.
icon_images() {
    xprop -len 4000000 -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
        awk -F'= ' '{ n = split($2, c, ", "); at = 1
                      while (at + 1 <= n) { w = c[at]; h = c[at + 1]
                          printf "%dx%d=%08x\n", w, h, c[at + 2]; at += 2 + w * h } }'
}

# The pixel at column $2, row $3 of the window icon's first image, as AARRGGBB.
icon_pixel() {
    xprop -len 4000000 -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
        awk -F'= ' -v x="$2" -v y="$3" '{ split($2, c, ", "); printf "%08x\n", c[3 + y * c[1] + x] }'
}

start_main "$icons"
win=$MAIN

# The files in the list's order, each with the images its window icon holds (sorted) and what
# the file is: the 16, 32 and 256 px file gives its 16 and 32 px images; the one 256 px image is
# handed over alone, at 128 px; of 32 px at 32, 24, 8, 4 bits the 32-bit one, of 16 px at 4 and
# 8 bits the 8-bit one; of five 32 px images as deep, the first; the 1024 px image at 128 px.
cases=(
    "a-tres.ico|16x16=ffc81e1e 32x32=ff2850dc|the 16, 32 and 256 px file"
    "b-grande.ico|128x128=ffe0a000|the 256 px file"
    "c-hondo.ico|16x16=ff801010 32x32=ff209030|the file of several depths"
    "d-cinco.ico|32x32=ff1140c0|five 32 px images"
    "e-mil.ico|128x128, grey stripes, orange|the 1024 px file"
)
for row in "${cases[@]}"; do
    IFS='|' read -r file want what <<<"$row"
    step "$file chosen"
    if [[ "$file" == a-tres.ico ]]; then
        # The first entry of the file list (File1 at 208, 112 px in the client area).
        click_in "$win" 240 120
    else
        xdotool key Down # the next file
    fi
    wait_title "$win" "Orvanto - Versión 1.0.8 $file"
    got=$(icon_images "$win" | sort | paste -sd ' ')
    if [[ "$file" == e-mil.ico ]]; then
        # Its first pixel and every pixel of the stripes a grey, not black or white; the
        # right half orange to the last column.
        [[ "${got%%=*}" == 128x128 && "$got" != *" "* ]] || fail "window icon of $what holds: $got"
        for x in 0 20 40 60; do
            pixel=$(icon_pixel "$win" "$x" 64)
            r=$((16#${pixel:2:2})) g=$((16#${pixel:4:2})) b=$((16#${pixel:6:2}))
            [[ "${pixel:0:2}" == ff ]] && ((r == g && g == b && r >= 64 && r <= 192)) ||
                fail "window icon of $what: $pixel at $x, 64 is no blend of the stripes"
        done
        for x in 68 100 127; do
            pixel=$(icon_pixel "$win" "$x" 64)
            [[ "$pixel" == fff08010 ]] || fail "window icon of $what: $pixel at $x, 64, not orange"
        done
        continue
    fi
    [[ "$got" == "$want" ]] || fail "window icon of $what holds: $got"
done

close_main "program after closing the main window"
echo "PASS"
