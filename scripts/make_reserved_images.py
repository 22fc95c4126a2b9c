#!/usr/bin/env python3
"""Draws the reserved pictures and the sample user images of the installation.

The reserved pictures are the ones lamp, button, rotate and move tags show on
the panel (IDs 1000..1003, 2000..2003, 3000..3007 and 4000); APP.INI names
them by file. The sample images under images/Tag/ are offered to the user when
adding an image.

Every file is a 1-bit BMP with palette entry 0 black and 1 white. The panel's
display is white with black dots, so a lit dot is a black (0) bit and the
background is white (1); the editor shows black bits in its dot colour. The output is byte-for-byte reproducible, so the
files can be regenerated and compared.

Usage: scripts/make_reserved_images.py [assets-dir] [--show]
"""

import argparse
import math
import os
import struct
import sys


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.dots = [[False] * width for _ in range(height)]

    def set(self, x, y, lit=True):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.dots[y][x] = lit

    def shape(self, inside, lit=True, samples=4):
        """Lights every dot whose area is at least half covered by the shape.

        The shape is sampled on a regular sub-grid that is symmetric about the
        dot's centre, so a picture rotated by a quarter turn samples exactly
        the rotated points.
        """
        offsets = [(i + 0.5) / samples for i in range(samples)]
        need = samples * samples / 2
        for y in range(self.height):
            for x in range(self.width):
                hits = sum(1 for sy in offsets for sx in offsets if inside(x + sx, y + sy))
                if hits >= need:
                    self.dots[y][x] = lit

    def rect(self, x0, y0, x1, y1, lit=True):
        """Fills the dots x0..x1, y0..y1 (inclusive)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, lit)

    def frame(self, x0, y0, x1, y1, lit=True):
        self.rect(x0, y0, x1, y0, lit)
        self.rect(x0, y1, x1, y1, lit)
        self.rect(x0, y0, x0, y1, lit)
        self.rect(x1, y0, x1, y1, lit)

    def art(self, x0, y0, rows, scale=1):
        """Copies pixel art ('#' lit, anything else unlit) at (x0, y0)."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == '#':
                    self.rect(x0 + i * scale, y0 + j * scale,
                              x0 + i * scale + scale - 1, y0 + j * scale + scale - 1)


def bmp_bytes(picture):
    """A bottom-up 1-bit BMP with a two-entry palette: 0 black, 1 white.

    Lit dots are black (bit 0), the background white (bit 1)."""
    row_size = ((picture.width + 31) // 32) * 4
    pixels = bytearray()
    for y in range(picture.height - 1, -1, -1):
        row = bytearray(row_size)
        for x in range(picture.width):
            if not picture.dots[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        pixels += row
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, picture.width, picture.height, 1, 1, 0,
                       len(pixels), 2835, 2835, 2, 2)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + palette + bytes(pixels)


def ring(cx, cy, inner, outer):
    return lambda x, y: inner <= math.hypot(x - cx, y - cy) <= outer


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


# ---------------------------------------------------------------- lamps 16x16

def lamp_circle(on):
    p = Picture(16, 16)
    p.shape(ring(8, 8, 6.3, 7.9))
    if on:
        p.shape(disc(8, 8, 4.6))
    return p


def lamp_rect(on):
    p = Picture(16, 16)
    p.frame(0, 0, 15, 15)
    if on:
        p.rect(3, 3, 12, 12)
    return p


# --------------------------------------------------------------- buttons 24x16

def button_circle(on):
    p = Picture(24, 16)
    outer = ellipse(12, 8, 11.9, 7.9)
    if on:
        # Pressed: the key face lights up inside its rim.
        p.shape(outer)
        p.shape(lambda x, y: ellipse(12, 8, 10.4, 6.4)(x, y) and not ellipse(12, 8, 9.0, 5.0)(x, y),
                lit=False)
    else:
        p.shape(lambda x, y: outer(x, y) and not ellipse(12, 8, 10.4, 6.4)(x, y))
        p.shape(ellipse(12, 8, 4.0, 2.2))
    return p


def button_rect(on):
    p = Picture(24, 16)
    if on:
        # Pressed: the key sits one dot lower and to the right, lit, no shadow.
        p.rect(2, 2, 22, 14)
        p.set(2, 2, False)
        p.set(22, 2, False)
        p.set(2, 14, False)
        p.set(22, 14, False)
        p.frame(4, 4, 20, 12, lit=False)
    else:
        # Raised: an outline with a two-dot shadow on the right and bottom.
        p.frame(0, 0, 21, 13)
        p.set(0, 0, False)
        p.set(21, 0, False)
        p.set(0, 13, False)
        p.set(21, 13, False)
        p.rect(22, 2, 23, 15)
        p.rect(2, 14, 23, 15)
        p.frame(4, 4, 17, 9)
    return p


# ---------------------------------------------------- rotating fan 16x16 x 8

def fan(frame):
    """Three blades in a round housing, turned clockwise by 45 degrees per
    frame (frame k + 2 is frame k turned by a quarter). Three blades keep all
    eight frames different."""
    p = Picture(16, 16)
    cx = cy = 8.0
    turn = math.radians(45 * frame)
    p.shape(ring(cx, cy, 6.9, 7.95))
    p.shape(disc(cx, cy, 1.6))

    def blade(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        if r < 1.5 or r > 5.9:
            return False
        # Screen rows grow downwards, so a growing angle turns clockwise.
        angle = math.atan2(dy, dx) - turn
        for k in range(3):
            centre = math.radians(120 * k)
            d = (angle - centre + math.pi) % (2 * math.pi) - math.pi
            if abs(d) <= 0.05 + 0.09 * r:  # wedges widen outwards
                return True
        return False

    p.shape(blade)
    return p


# ----------------------------------------------------------- moving cart 16x12

TRUCK = [
    "................",
    "#########.......",
    "#.......#.......",
    "#.......#####...",
    "#.......#..#.#..",
    "#.......#..#..#.",
    "#.......#.....##",
    "################",
    "################",
    "..##.......##...",
    ".####.....####..",
    "..##.......##...",
]


def truck():
    p = Picture(16, 12)
    p.art(0, 0, TRUCK)
    return p


# ------------------------------------------------------- sample user images

FONT_5X7 = {
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
}


def text(p, x, y, word, scale=1):
    for ch in word:
        p.art(x, y, FONT_5X7[ch], scale)
        x += 6 * scale


def text_width(word, scale=1):
    return len(word) * 6 * scale - scale


def logo():
    p = Picture(64, 32)
    p.frame(0, 0, 63, 31)
    p.frame(2, 2, 61, 29)
    text(p, (64 - text_width("ORX", 2)) // 2, 5, "ORX", 2)
    text(p, (64 - text_width("PANEL")) // 2, 21, "PANEL")
    return p


ARROW = [
    "................",
    "................",
    "........#.......",
    "........##......",
    "........###.....",
    "........####....",
    "##############..",
    "###############.",
    "###############.",
    "##############..",
    "........####....",
    "........###.....",
    "........##......",
    "........#.......",
    "................",
    "................",
]


def arrow():
    p = Picture(16, 16)
    p.art(0, 0, ARROW)
    return p


def warning():
    p = Picture(24, 24)
    top, base_y, half = (12.0, 1.0), 22.5, 11.5

    def inside(x, y, inset):
        # Inside the triangle (apex up) shrunk by `inset` dots on every side.
        if y > base_y - inset:
            return False
        slope = half / (base_y - top[1])
        reach = (y - top[1]) * slope - inset * math.hypot(1.0, slope)
        return abs(x - top[0]) <= reach

    p.shape(lambda x, y: inside(x, y, 0.0) and not inside(x, y, 2.0))
    p.rect(11, 8, 12, 15)
    p.rect(11, 18, 12, 19)
    return p


def pictures():
    yield "Reserved/LAMP0.BMP", lamp_circle(False)
    yield "Reserved/LAMP1.BMP", lamp_circle(True)
    yield "Reserved/LAMP2.BMP", lamp_rect(False)
    yield "Reserved/LAMP3.BMP", lamp_rect(True)
    yield "Reserved/BUTTON0.BMP", button_circle(False)
    yield "Reserved/BUTTON1.BMP", button_circle(True)
    yield "Reserved/BUTTON2.BMP", button_rect(False)
    yield "Reserved/BUTTON3.BMP", button_rect(True)
    for k in range(8):
        yield "Reserved/MOTOR%d.BMP" % k, fan(k)
    yield "Reserved/MOBILE0.BMP", truck()
    yield "Tag/LOGO.BMP", logo()
    yield "Tag/ARROW.BMP", arrow()
    yield "Tag/WARNING.BMP", warning()


def preview(picture):
    return "\n".join("".join('#' if d else '.' for d in row) for row in picture.dots)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Draws the reserved and sample pictures.")
    parser.add_argument("assets", nargs="?", default=os.path.join(root, "assets"),
                        help="the installation folder that receives images/ (default: assets/)")
    parser.add_argument("--show", action="store_true", help="print each picture as text")
    args = parser.parse_args()
    for name, picture in pictures():
        path = os.path.join(args.assets, "images", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(bmp_bytes(picture))
        if args.show:
            print("%s (%d x %d)\n%s\n" % (name, picture.width, picture.height, preview(picture)))


if __name__ == "__main__":
    main()
