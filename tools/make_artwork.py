#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Draws the program's pictures and writes them as Windows icon and cursor files.
"""Draws Orvanto's pictures and writes them into resources/ as .ico and .cur files.

Usage: python3 tools/make_artwork.py [OUTPUT_DIR]   (default: resources/ beside this tool)

Only the standard library is used and nothing depends on the clock or the machine, so
the files come out the same byte for byte on every run. Each picture is drawn from
simple shapes on a grid of pixels; transparent pixels go into the icon's AND mask.
"""

import math
import os
import struct
import sys
import zlib

# The sixteen colours of a 4-bit icon, in their usual order.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = VGA16[:8]
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = VGA16[8:]


class Canvas:
    """A square of pixels, each a colour (r, g, b) or None for transparent."""

    def __init__(self, size, fill=None):
        self.size = size
        self.px = [[fill] * size for _ in range(size)]

    def set(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def get(self, x, y):
        if 0 <= x < self.size and 0 <= y < self.size:
            return self.px[y][x]
        return None

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle between two corners, both included."""
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.set(x, y, colour)

    def polygon(self, points, colour):
        """Fills every pixel whose centre lies inside the polygon (even-odd rule)."""
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        for y in self._span(min(ys), max(ys)):
            for x in self._span(min(xs), max(xs)):
                if _inside(points, x + 0.5, y + 0.5):
                    self.set(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour, where=None):
        """Fills the ellipse around (cx, cy); `where` limits it to pixels it accepts."""
        for y in self._span(cy - ry, cy + ry):
            for x in self._span(cx - rx, cx + rx):
                dx = (x + 0.5 - cx) / rx
                dy = (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0 and (where is None or where(x, y)):
                    self.set(x, y, colour)

    def _span(self, low, high):
        """The pixels whose centres may lie between two coordinates, within the canvas."""
        return range(max(0, math.floor(low - 0.5)), min(self.size, math.ceil(high + 0.5)))

    def line(self, x0, y0, x1, y1, colour, width=1):
        """A line between pixel centres; wider lines are thickened to the right and down."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for i in range(width):
                for j in range(width):
                    self.set(x0 + i, y0 + j, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def outline(self, colour, diagonal=False):
        """Rims every drawn area: transparent pixels next to a drawn one take `colour`."""
        steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        rim = [(x, y) for y in range(self.size) for x in range(self.size)
               if self.px[y][x] is None and any(self.get(x + a, y + b) is not None for a, b in steps)]
        for x, y in rim:
            self.px[y][x] = colour

    def recolour(self, old, new, where=None):
        for y in range(self.size):
            for x in range(self.size):
                if self.px[y][x] == old and (where is None or where(x, y)):
                    self.px[y][x] = new


def _inside(points, x, y):
    inside = False
    n = len(points)
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i - 1) % n]
        if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
            inside = not inside
    return inside


def _edges(c, points, colour):
    """Draws the edges of a polygon given in pixel coordinates."""
    n = len(points)
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        c.line(round(x0), round(y0), round(x1), round(y1), colour)


# ---------------------------------------------------------------- the pictures

# The program icon's scene, in units of its 32 x 32 image: every size and the scalable
# picture are drawn from these.
SKY_TOP, SKY_BOTTOM = (60, 120, 230), (255, 220, 120)
SUN_CENTRE = (16, 19)
SUN_RAYS, RAY_LENGTH, RAY_COLOUR = 9, 13.5, (255, 236, 120)
SUN_DISCS = [(8.5, (255, 150, 0)), (7.2, (255, 220, 0))]
HILLS = [((6, 33, 20, 13), (70, 190, 60)), ((28, 35, 18, 14), (20, 140, 30))]
# Each flower's top-left pixel in the 32 x 32 image, where it is two pixels square.
FLOWERS = [(5, 26, (255, 40, 40)), (10, 23, WHITE), (14, 28, (255, 60, 200)), (8, 29, YELLOW),
           (20, 27, WHITE), (25, 24, (255, 40, 40)), (27, 29, YELLOW), (22, 30, (255, 60, 200)),
           (3, 29, WHITE), (17, 25, YELLOW)]
# A flower's heart: orange in a yellow one, yellow in the others.
def _heart(colour):
    return (255, 230, 0) if colour != YELLOW else (255, 140, 0)
# The frame of the large sizes and the scalable picture, thinner for its size than the
# two pixels of the 32 x 32 image.
LARGE_FRAME = 1.25


def program_icon(size):
    """A sun rising behind green hills dotted with flowers, in a black frame; no transparency."""
    if size > 32:
        return _program_icon_large(size)
    s = size / 32.0
    c = Canvas(size)
    # A morning sky, deep blue at the top and warm near the horizon.
    for y in range(size):
        c.rect(0, y, size - 1, y, _sky(y / (size - 1)))
    cx, cy = SUN_CENTRE[0] * s, SUN_CENTRE[1] * s
    # Rays, then the sun itself with a warmer rim.
    for a in _ray_angles():
        x1, y1 = cx - math.cos(a) * RAY_LENGTH * s, cy - math.sin(a) * RAY_LENGTH * s
        c.line(round(cx), round(cy), round(x1), round(y1), RAY_COLOUR)
    for r, colour in SUN_DISCS:
        c.ellipse(cx, cy, r * s, r * s, colour)
    # Two hills in front of the sun: a light one behind, a darker one in front.
    for (hx, hy, rx, ry), colour in HILLS:
        c.ellipse(hx * s, hy * s, rx * s, ry * s, colour)
    # Flowers on the hills.
    if size < 32:
        for x, y, colour in [(3, 13, (255, 40, 40)), (6, 12, WHITE), (9, 14, YELLOW), (12, 13, (255, 60, 200))]:
            c.set(x, y, colour)
    else:
        for x, y, colour in FLOWERS:
            c.set(x, y, colour)
            c.set(x + 1, y, colour)
            c.set(x, y + 1, colour)
            c.set(x + 1, y + 1, _heart(colour))
    # The black frame.
    _frame(c, 2 if size >= 32 else 1)
    return c


def _sky(t):
    """The sky's colour at a height t, from 0 at the top to 1 at the bottom."""
    return tuple(int(top + (bottom - top) * t) for top, bottom in zip(SKY_TOP, SKY_BOTTOM))


def _ray_angles():
    return [math.pi * (k / (SUN_RAYS - 1.0)) for k in range(SUN_RAYS)]


def _frame(c, width):
    n = c.size
    for i in range(width):
        c.rect(i, i, n - 1 - i, i, BLACK)
        c.rect(i, n - 1 - i, n - 1 - i, n - 1 - i, BLACK)
        c.rect(i, i, i, n - 1 - i, BLACK)
        c.rect(n - 1 - i, i, n - 1 - i, n - 1 - i, BLACK)


def _program_icon_large(size):
    """The scene drawn for a large size: rays as tapering wedges, round flowers with petals,
    a thinner frame, every edge smoothed by drawing at twice the size and averaging."""
    n = 2 * size
    s = n / 32.0
    c = Canvas(n)
    for y in range(n):
        c.rect(0, y, n - 1, y, _sky(y / (n - 1)))
    cx, cy = SUN_CENTRE[0] * s, SUN_CENTRE[1] * s
    for a in _ray_angles():
        c.polygon(_ray(cx, cy, a, s), RAY_COLOUR)
    for r, colour in SUN_DISCS:
        c.ellipse(cx, cy, r * s, r * s, colour)
    for (hx, hy, rx, ry), colour in HILLS:
        c.ellipse(hx * s, hy * s, rx * s, ry * s, colour)
    for x, y, colour in FLOWERS:
        for px, py in _petals(x + 1, y + 1):
            c.ellipse(px * s, py * s, 0.5 * s, 0.5 * s, colour)
        c.ellipse((x + 1) * s, (y + 1) * s, 0.42 * s, 0.42 * s, _heart(colour))
    _frame(c, 2 * max(2, round(LARGE_FRAME * size / 32.0)))
    return _halved(c)


def _ray(cx, cy, a, s):
    """A ray as a wedge: wide at the sun, narrow at its tip."""
    dx, dy = -math.cos(a), -math.sin(a)
    nx, ny = -dy, dx
    tip, base = 0.25 * s, 0.6 * s
    x1, y1 = cx + dx * RAY_LENGTH * s, cy + dy * RAY_LENGTH * s
    return [(cx + nx * base, cy + ny * base), (x1 + nx * tip, y1 + ny * tip),
            (x1 - nx * tip, y1 - ny * tip), (cx - nx * base, cy - ny * base)]


def _petals(x, y):
    """Five petals around a flower's centre, the first pointing up."""
    return [(x + 0.55 * math.sin(2 * math.pi * k / 5), y - 0.55 * math.cos(2 * math.pi * k / 5)) for k in range(5)]


def _halved(c):
    """The canvas at half its size, each pixel the rounded mean of the four it covers."""
    out = Canvas(c.size // 2)
    for y in range(out.size):
        for x in range(out.size):
            block = [c.px[2 * y + j][2 * x + i] for j in (0, 1) for i in (0, 1)]
            out.px[y][x] = tuple((sum(p[k] for p in block) + 2) // 4 for k in range(3))
    return out


def program_icon_svg():
    """The same scene as a scalable picture, for desktops that draw icons at any size."""
    def num(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")

    def rgb(colour):
        return "#%02x%02x%02x" % colour

    cx, cy = SUN_CENTRE
    shapes = ['<rect width="32" height="32" fill="url(#sky)"/>']
    for a in _ray_angles():
        points = " ".join("%s,%s" % (num(x), num(y)) for x, y in _ray(cx, cy, a, 1.0))
        shapes.append('<polygon points="%s" fill="%s"/>' % (points, rgb(RAY_COLOUR)))
    for r, colour in SUN_DISCS:
        shapes.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (num(cx), num(cy), num(r), rgb(colour)))
    for (hx, hy, rx, ry), colour in HILLS:
        shapes.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (num(hx), num(hy), num(rx), num(ry), rgb(colour)))
    for x, y, colour in FLOWERS:
        for px, py in _petals(x + 1, y + 1):
            shapes.append('<circle cx="%s" cy="%s" r="0.5" fill="%s"/>' % (num(px), num(py), rgb(colour)))
        shapes.append('<circle cx="%s" cy="%s" r="0.42" fill="%s"/>' % (num(x + 1), num(y + 1), rgb(_heart(colour))))
    half = LARGE_FRAME / 2
    frame = ('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="#000000" stroke-width="%s"/>'
             % (num(half), num(half), num(32 - LARGE_FRAME), num(32 - LARGE_FRAME), num(LARGE_FRAME)))
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!-- SPDX-License-Identifier: MIT -->',
        '<!-- Drawn by tools/make_artwork.py. -->',
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
        '  <defs>',
        '    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">',
        '      <stop offset="0" stop-color="%s"/>' % rgb(SKY_TOP),
        '      <stop offset="1" stop-color="%s"/>' % rgb(SKY_BOTTOM),
        '    </linearGradient>',
        '    <clipPath id="square"><rect width="32" height="32"/></clipPath>',
        '  </defs>',
        '  <g clip-path="url(#square)">',
    ] + ['    ' + shape for shape in shapes] + ['  </g>', '  ' + frame, '</svg>', '']
    return "\n".join(lines).encode("utf-8")


def iso_cube(c, x, y, s, top, left, right):
    """A cube seen from above at an angle, `s` pixels wide, its top corner at (x + s/2, y)."""
    h = s / 2.0
    q = s / 4.0
    c.polygon([(x + h, y), (x + s, y + q), (x + h, y + h), (x, y + q)], top)
    c.polygon([(x, y + q), (x + h, y + h), (x + h, y + s), (x, y + s - q)], left)
    c.polygon([(x + h, y + h), (x + s, y + q), (x + s, y + s - q), (x + h, y + s)], right)


def wastebin():
    """A teal waste bin full of yellow papers, with a red cube on top."""
    c = Canvas(32)
    # Crumpled papers heaped above the rim.
    papers = [(11, 12, 4.5, 3.5), (18, 11, 4.5, 4), (14.5, 9, 4, 3.5), (22, 13, 3, 2.5), (8, 14, 3, 2)]
    for x, y, rx, ry in papers:
        c.ellipse(x, y, rx, ry, (250, 220, 40))
    for x, y, rx, ry in papers:
        c.ellipse(x - 1, y - 1, rx * 0.45, ry * 0.45, (255, 250, 150))
    c.line(9, 11, 12, 13, (200, 160, 0))
    c.line(16, 10, 19, 12, (200, 160, 0))
    c.line(20, 13, 23, 12, (200, 160, 0))
    # The bin: a tapered body with ribs, and its rim.
    body = [(5, 15), (27, 15), (24, 31), (8, 31)]
    c.polygon(body, (0, 140, 140))
    for x0, x1 in ((10, 11), (15, 16), (20, 20)):
        c.line(x0, 17, x1, 29, (0, 95, 100))
    for x0, x1 in ((8, 9), (13, 14), (18, 18), (23, 22)):
        c.line(x0, 17, x1, 29, (90, 210, 200))
    c.rect(4, 14, 27, 16, (40, 180, 175))
    c.rect(4, 14, 27, 14, (150, 235, 225))
    # The red cube sitting on the papers.
    iso_cube(c, 12, 0, 10, (255, 110, 100), (220, 20, 20), (140, 0, 0))
    c.outline(BLACK)
    return c


def envelope():
    """A closed yellow envelope, seen at a slant."""
    c = Canvas(32)
    tl, tr, br, bl = (2.0, 11.0), (26.0, 4.0), (30.0, 21.0), (6.0, 28.0)
    c.polygon([tl, tr, br, bl], (255, 220, 40))
    # The lower folds a shade darker, the flap's point in the middle.
    mid = (17.0, 18.0)
    c.polygon([bl, mid, br], (235, 190, 20))
    c.polygon([tl, mid, bl], (245, 205, 30))
    _edges(c, [tl, mid, tr], (160, 110, 0))
    _edges(c, [bl, (11.5, 16.5)], (180, 130, 0))
    _edges(c, [br, (21.5, 14.5)], (180, 130, 0))
    # A red seal where the flap closes.
    c.ellipse(17.0, 17.5, 1.8, 1.8, (200, 30, 30))
    c.outline(BLACK)
    return c


def book():
    """An open book with a dark red cover and a pen writing on it."""
    c = Canvas(32)
    cover = (130, 10, 20)
    c.polygon([(1, 14), (16, 18), (31, 14), (31, 28), (16, 31), (1, 28)], cover)
    c.polygon([(2, 12), (15.5, 15.5), (15.5, 29), (2, 26)], WHITE)
    c.polygon([(16.5, 15.5), (30, 12), (30, 26), (16.5, 29)], (245, 245, 235))
    c.line(16, 16, 16, 30, (90, 0, 10))
    # Printed lines on the left page, handwriting under way on the right.
    for k in range(5):
        y = 16 + 2 * k
        c.line(4, y, 13, y + 2, (150, 150, 160))
    for k in range(3):
        y = 19 + 2 * k
        c.line(19, y + 2, 28, y, (150, 150, 160))
    c.line(19, 26, 20, 25, (20, 40, 200))
    c.line(20, 25, 21, 26, (20, 40, 200))
    c.line(21, 26, 22, 24, (20, 40, 200))
    c.line(22, 24, 23, 25, (20, 40, 200))
    # The pen: a dark barrel with a gold band, its nib on the page.
    c.line(31, 2, 26, 16, (20, 20, 90), width=2)
    c.line(30, 2, 26, 13, (70, 70, 170))
    c.set(28, 8, (230, 190, 40))
    c.set(29, 8, (230, 190, 40))
    c.set(28, 9, (230, 190, 40))
    c.set(29, 9, (230, 190, 40))
    c.line(25, 17, 24, 23, (180, 180, 190), width=2)
    c.set(24, 24, (30, 30, 30))
    c.outline(BLACK)
    return c


def figure():
    """A faceless figure in a yellow buttoned coat and a black hat, with a cane, beside an orange chair."""
    c = Canvas(32)
    # The orange chair, seen from the side.
    orange = (255, 140, 0)
    dark_orange = (190, 90, 0)
    c.rect(28, 9, 29, 23, orange)
    c.rect(21, 19, 29, 20, orange)
    c.rect(21, 21, 29, 21, dark_orange)
    c.rect(22, 22, 22, 31, dark_orange)
    c.rect(28, 22, 28, 31, dark_orange)
    c.rect(29, 24, 29, 31, dark_orange)
    # The figure: hat, a head with no face, the coat with its buttons, legs.
    skin = (240, 190, 150)
    c.ellipse(12.5, 8.5, 3.2, 3.2, skin)
    c.rect(10, 0, 15, 4, BLACK)
    c.rect(8, 5, 17, 5, BLACK)
    c.rect(10, 4, 15, 4, (70, 70, 70))
    coat = (250, 215, 30)
    c.polygon([(8, 12), (17, 12), (19, 27), (6, 27)], coat)
    c.line(12, 12, 12, 26, (200, 160, 0))
    for y in (14, 17, 20, 23):
        c.set(13, y, BLACK)
    # Sleeves; the left hand holds the cane.
    c.polygon([(8, 12), (5, 19), (6, 20), (9, 15)], coat)
    c.polygon([(17, 12), (20, 18), (19, 19), (16, 15)], coat)
    c.set(5, 20, skin)
    c.set(19, 19, skin)
    c.rect(8, 28, 10, 31, (60, 60, 80))
    c.rect(14, 28, 16, 31, (60, 60, 80))
    c.rect(4, 19, 5, 19, (110, 60, 20))
    c.line(4, 19, 4, 31, (110, 60, 20))
    c.outline(BLACK)
    return c


def cubes():
    """Three stacked cubes: blue, yellow and red."""
    c = Canvas(32)
    iso_cube(c, 1, 14, 15, (110, 150, 255), (30, 60, 230), (10, 20, 140))
    iso_cube(c, 16, 14, 15, (255, 250, 140), (240, 210, 0), (170, 140, 0))
    iso_cube(c, 8.5, 1, 15, (255, 120, 110), (225, 25, 25), (140, 0, 0))
    c.outline(BLACK)
    return c


def information(size):
    """A white "i" on a dark blue disc with a black rim; the corners transparent."""
    s = size / 32.0
    c = Canvas(size)
    h = size / 2.0
    c.ellipse(h, h, h, h, BLACK)
    c.ellipse(h, h, h - 1.6 * s - 0.2, h - 1.6 * s - 0.2, NAVY)
    if size >= 32:
        c.ellipse(16, 8.5, 2.6, 2.6, WHITE)
        c.rect(14, 13, 17, 23, WHITE)
        c.rect(12, 13, 14, 14, WHITE)
        c.rect(12, 23, 19, 25, WHITE)
    else:
        c.rect(7, 3, 8, 4, WHITE)
        c.rect(7, 6, 8, 11, WHITE)
        c.rect(6, 6, 6, 6, WHITE)
        c.rect(6, 12, 9, 12, WHITE)
    return c


def box():
    """An open white box with a yellow and a green lid above it."""
    c = Canvas(32)
    # The box: its front, its right side and the dark inside seen through the open top.
    c.polygon([(4, 18), (21, 18), (21, 31), (4, 31)], WHITE)
    c.polygon([(21, 18), (28, 14), (28, 27), (21, 31)], SILVER)
    c.polygon([(4, 18), (11, 14), (28, 14), (21, 18)], GREY)
    _edges(c, [(4, 18), (11, 14), (28, 14), (21, 18)], BLACK)
    c.line(21, 18, 21, 31, BLACK)
    # Two lids lifted above it, each with a darker edge.
    c.polygon([(1, 9), (11, 4), (15, 7), (5, 12)], YELLOW)
    c.polygon([(5, 12), (15, 7), (15, 8.5), (5, 13.5)], OLIVE)
    c.polygon([(15, 6), (26, 1), (31, 4), (20, 9)], LIME)
    c.polygon([(20, 9), (31, 4), (31, 5.5), (20, 10.5)], GREEN)
    c.outline(BLACK)
    return c


def hand():
    """A white pointing hand outlined in black with a blue cuff; the index finger's tip at (12, 1)."""
    c = Canvas(32)
    # The index finger points up; its outline's top is the hot spot.
    c.rect(12, 2, 13, 14, WHITE)
    c.rect(15, 8, 16, 14, WHITE)      # middle finger
    c.rect(18, 9, 19, 14, WHITE)      # ring finger
    c.rect(21, 11, 22, 15, WHITE)     # little finger
    c.rect(9, 14, 22, 21, WHITE)      # palm
    c.polygon([(9, 14), (5, 11), (4, 13), (9, 19)], WHITE)  # thumb
    c.rect(10, 22, 21, 22, WHITE)
    c.rect(9, 24, 22, 28, BLUE)       # the cuff, its lower band in shadow
    c.rect(9, 27, 22, 28, NAVY)
    c.outline(BLACK)
    # The gaps between the fingers.
    for x in (14, 17, 20):
        c.line(x, 9 if x > 14 else 8, x, 14, BLACK)
    return c


# ---------------------------------------------------------------- the list controls' own icons

def folder(open_):
    """A yellow folder with a tab, outlined in black; open, its front flap tilted down."""
    c = Canvas(16)
    c.rect(1, 3, 6, 4, OLIVE)               # the tab
    c.rect(1, 5, 14, 13, OLIVE if open_ else YELLOW)
    if open_:
        c.polygon([(3, 8), (16, 8), (13, 14), (0, 14)], YELLOW)
    else:
        c.rect(2, 6, 13, 6, WHITE)          # a paper's edge inside
    c.outline(BLACK)
    return c


def drive(kind):
    """A grey drive seen from the front: a hard disk with its green light, a slot for removable
    media, a silver disc for an optical drive, a drive with a cable for a network share."""
    c = Canvas(16)
    if kind == "optical":
        c.ellipse(8, 8, 7, 7, SILVER)
        c.ellipse(8, 8, 4, 4, WHITE, where=lambda x, y: x < 8 and y < 8)
        c.ellipse(8, 8, 1.6, 1.6, None)
        c.outline(BLACK)
        return c
    top = 4 if kind != "network" else 2
    c.rect(1, top, 14, top + 7, SILVER)
    c.rect(1, top + 7, 14, top + 7, GREY)
    if kind == "removable":
        c.rect(3, top + 3, 12, top + 3, BLACK)   # the slot
    else:
        c.rect(3, top + 5, 4, top + 5, LIME)     # the light
    if kind == "network":
        c.rect(7, top + 8, 8, 14, GREEN)         # the cable down to the network
        c.rect(3, 14, 12, 14, GREEN)
    c.outline(BLACK)
    return c


def list_icons():
    """The pictures the forms runtime's drive and folder lists draw: name -> bytes."""
    return {
        "folder-closed.ico": icon_file([folder(False)], 4),
        "folder-open.ico": icon_file([folder(True)], 4),
        "drive-fixed.ico": icon_file([drive("fixed")], 4),
        "drive-removable.ico": icon_file([drive("removable")], 4),
        "drive-optical.ico": icon_file([drive("optical")], 4),
        "drive-network.ico": icon_file([drive("network")], 4),
    }


# ---------------------------------------------------------------- the file format

def _palette_of(images, bits):
    if bits == 4:
        return list(VGA16)
    colours = sorted({px for img in images for row in img.px for px in row if px is not None} | {BLACK})
    if len(colours) > 256:
        raise ValueError("more than 256 colours")
    return colours + [BLACK] * (256 - len(colours))


def _bitmap(canvas, bits, palette):
    """The image as an icon stores it: header, palette, colour bits and AND mask, rows bottom-up."""
    n = canvas.size
    index = {colour: i for i, colour in reversed(list(enumerate(palette)))}
    for row in canvas.px:
        for px in row:
            if px is not None and px not in index:
                raise ValueError("colour %r is not in the palette" % (px,))
    xor_stride = ((n * bits + 31) // 32) * 4
    and_stride = ((n + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(n)):
        row = canvas.px[y]
        bits_row = bytearray(xor_stride)
        mask_row = bytearray(and_stride)
        for x, px in enumerate(row):
            i = 0 if px is None else index[px]
            if bits == 8:
                bits_row[x] = i
            else:
                bits_row[x // 2] |= i << (4 if x % 2 == 0 else 0)
            if px is None:
                mask_row[x // 8] |= 0x80 >> (x % 8)
        xor += bits_row
        mask += mask_row
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, bits, 0, len(xor) + len(mask), 0, 0, 0, 0)
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    return header + pal + bytes(xor) + bytes(mask)


def icon_file(images, bits, hot_spot=None):
    """An .ico file of the images, or a .cur file when a hot spot is given."""
    palette = _palette_of(images, bits)
    blobs = [_bitmap(img, bits, palette) for img in images]
    out = struct.pack("<HHH", 0, 2 if hot_spot else 1, len(images))
    offset = 6 + 16 * len(images)
    for img, blob in zip(images, blobs):
        colours = 16 if bits == 4 else 0
        if hot_spot:
            field1, field2 = hot_spot
        else:
            field1, field2 = 1, bits
        out += struct.pack("<BBBBHHII", img.size % 256, img.size % 256, colours, 0, field1, field2, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


def png_file(canvas):
    """The image as a PNG (8-bit RGBA), for desktops whose icon themes take no .ico."""
    n = canvas.size
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)
        for px in row:
            raw += bytes((0, 0, 0, 0)) if px is None else bytes(px) + b"\xff"

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


# The sizes of the program icon in the desktop's icon theme.
PROGRAM_ICON_SIZES = (16, 32, 48, 64, 128, 256)


def artwork():
    """Every file the program carries: name -> bytes."""
    return {
        **{"orvanto-%d.png" % size: png_file(program_icon(size)) for size in PROGRAM_ICON_SIZES},
        "orvanto.svg": program_icon_svg(),
        "program.ico": icon_file([program_icon(32), program_icon(16)], 8),
        "wastebin.ico": icon_file([wastebin()], 8),
        "envelope.ico": icon_file([envelope()], 8),
        "book.ico": icon_file([book()], 8),
        "figure.ico": icon_file([figure()], 8),
        "cubes.ico": icon_file([cubes()], 8),
        "information.ico": icon_file([information(32), information(16)], 4),
        "box.ico": icon_file([box()], 4),
        "hand.cur": icon_file([hand()], 4, hot_spot=(12, 1)),
    }


def main(argv):
    """Writes resources/ and runtime/controls/icons/ below ROOT (the repository by default)."""
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    for folder_name, files in (("resources", artwork()), (os.path.join("runtime", "controls", "icons"), list_icons())):
        out_dir = os.path.join(root, folder_name)
        os.makedirs(out_dir, exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(out_dir, name), "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
