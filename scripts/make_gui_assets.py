#!/usr/bin/env python3
"""Draws the editor's own pictures: the panel front picture, the toolbar and
menu icons, the tag-tool cursors, the application icon and the desktop entry.

Outputs (the GUI loads these exact paths, relative to the installation):
    ORX_PANEL.bmp                       front picture, 24-bit, 560 x 300
    images/Toolbar/tool_select.png      tag toolbar, 32 x 32
    images/Toolbar/tool_<k>.png         tag toolbar, TagKind k = 0..14
    images/Toolbar/cmd_<name>.png       main toolbar and menus, 16 x 16
    images/Cursors/tool_<k>.png         tag-tool cursors, 32 x 32, hot spot (15, 15)
    images/Cursors/README               the hot spot, for the GUI
    images/orx-editor.png               application icon, 256 x 256
    images/orx-editor-48.png            application icon, 48 x 48
    orx-editor.desktop                  desktop entry

and, for the installed program (packaging/, beside assets/):
    icons/hicolor/<n>x<n>/apps/orx-editor.png   application icon, n = 16 .. 256

Standard library only; every shape is rendered by sampling a sub-grid of each
pixel, with integer rounding at the end, so a rerun writes identical bytes.

Usage: scripts/make_gui_assets.py [assets-dir [packaging-dir]]
"""

import math
import os
import struct
import sys
import zlib

# ------------------------------------------------------------------ colours

INK = (40, 44, 52)          # icon strokes
ACCENT = (29, 113, 58)      # the editor's outline green
ACCENT_LIGHT = (120, 190, 140)
BLUE = (52, 101, 164)
RED = (190, 50, 40)
AMBER = (230, 160, 30)
WHITE = (255, 255, 255)
PAPER = (250, 250, 247)
PANEL_BACK = (9, 73, 38)    # the canvas background colour (APP.INI "Back")


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ------------------------------------------------------------------ canvas

class Canvas:
    """RGBA picture in floats. Shapes are given as inside-tests in design
    units; `scale` and the offset map design units onto pixels, so one glyph
    drawing serves the toolbar, the cursor badge and the application icon."""

    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        fill = (background + (1.0,)) if background else (0.0, 0.0, 0.0, 0.0)
        self.px = [[list(fill) for _ in range(width)] for _ in range(height)]
        self.scale = 1.0
        self.ox = 0.0
        self.oy = 0.0

    def with_transform(self, scale, ox, oy):
        self.scale, self.ox, self.oy = scale, ox, oy
        return self

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y][x]
        out_a = alpha + p[3] * (1.0 - alpha)
        if out_a <= 0.0:
            return
        for i in range(3):
            p[i] = (colour[i] * alpha + p[i] * p[3] * (1.0 - alpha)) / out_a
        p[3] = out_a

    def fill(self, inside, colour, bbox=None, samples=4, opacity=1.0):
        """Covers each pixel in proportion to the share of its sub-samples
        that `inside(x, y)` (design units) accepts. `colour` may be a function
        of the design point for gradients."""
        s, ox, oy = self.scale, self.ox, self.oy
        if bbox is None:
            x0, y0, x1, y1 = 0, 0, self.width, self.height
        else:
            x0 = max(0, int(math.floor(bbox[0] * s + ox)) - 1)
            y0 = max(0, int(math.floor(bbox[1] * s + oy)) - 1)
            x1 = min(self.width, int(math.ceil(bbox[2] * s + ox)) + 1)
            y1 = min(self.height, int(math.ceil(bbox[3] * s + oy)) + 1)
        offsets = [(i + 0.5) / samples for i in range(samples)]
        total = samples * samples
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in offsets:
                    gy = (py + sy - oy) / s
                    for sx in offsets:
                        if inside((px + sx - ox) / s, gy):
                            hits += 1
                if hits:
                    c = colour((px + 0.5 - ox) / s, (py + 0.5 - oy) / s) if callable(colour) else colour
                    self.blend(px, py, c, opacity * hits / total)

    # Design-unit shapes -------------------------------------------------

    def rect(self, x0, y0, x1, y1, colour, **kw):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour, (x0, y0, x1, y1), **kw)

    def frame(self, x0, y0, x1, y1, width, colour, **kw):
        self.fill(lambda x, y: (x0 <= x <= x1 and y0 <= y <= y1) and not
                  (x0 + width < x < x1 - width and y0 + width < y < y1 - width),
                  colour, (x0, y0, x1, y1), **kw)

    def round_rect(self, x0, y0, x1, y1, r, colour, **kw):
        self.fill(in_round_rect(x0, y0, x1, y1, r), colour, (x0, y0, x1, y1), **kw)

    def round_frame(self, x0, y0, x1, y1, r, width, colour, **kw):
        outer = in_round_rect(x0, y0, x1, y1, r)
        inner = in_round_rect(x0 + width, y0 + width, x1 - width, y1 - width, max(0.0, r - width))
        self.fill(lambda x, y: outer(x, y) and not inner(x, y), colour, (x0, y0, x1, y1), **kw)

    def disc(self, cx, cy, r, colour, **kw):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                  (cx - r, cy - r, cx + r, cy + r), **kw)

    def ring(self, cx, cy, r, width, colour, **kw):
        lo, hi = (r - width / 2) ** 2, (r + width / 2) ** 2
        self.fill(lambda x, y: lo <= (x - cx) ** 2 + (y - cy) ** 2 <= hi, colour,
                  (cx - r - width, cy - r - width, cx + r + width, cy + r + width), **kw)

    def line(self, x0, y0, x1, y1, width, colour, cap=True, **kw):
        self.fill(in_segment(x0, y0, x1, y1, width / 2, cap), colour,
                  (min(x0, x1) - width, min(y0, y1) - width, max(x0, x1) + width, max(y0, y1) + width),
                  **kw)

    def polyline(self, points, width, colour, **kw):
        segs = [in_segment(a[0], a[1], b[0], b[1], width / 2, True) for a, b in zip(points, points[1:])]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(lambda x, y: any(s(x, y) for s in segs), colour,
                  (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width), **kw)

    def polygon(self, points, colour, **kw):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(in_polygon(points), colour, (min(xs), min(ys), max(xs), max(ys)), **kw)

    def arc(self, cx, cy, r, width, start_deg, end_deg, colour, **kw):
        """Clockwise on screen from start to end, angles from +x, y down."""
        lo, hi = (r - width / 2) ** 2, (r + width / 2) ** 2
        span = (end_deg - start_deg) % 360

        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if not lo <= d <= hi:
                return False
            a = math.degrees(math.atan2(y - cy, x - cx))
            return (a - start_deg) % 360 <= span
        self.fill(inside, colour, (cx - r - width, cy - r - width, cx + r + width, cy + r + width), **kw)

    def pixel_text(self, x, y, text, dot, colour, spacing=1, **kw):
        """Text in the 5 x 7 dot font, `dot` design units per dot."""
        for ch in text:
            rows = FONT_5X7.get(ch)
            if rows is None:
                x += 4 * dot
                continue
            for j, row in enumerate(rows):
                for i, c in enumerate(row):
                    if c == '#':
                        self.rect(x + i * dot, y + j * dot, x + (i + 1) * dot, y + (j + 1) * dot,
                                  colour, samples=2, **kw)
            x += (len(rows[0]) + spacing) * dot

    # Output -----------------------------------------------------------------

    def rgba_rows(self):
        for row in self.px:
            out = bytearray()
            for r, g, b, a in row:
                a8 = int(round(a * 255))
                if a8 == 0:
                    out += b"\0\0\0\0"
                else:
                    out += bytes((clamp8(r), clamp8(g), clamp8(b), a8))
            yield bytes(out)

    def png(self):
        raw = b"".join(b"\0" + row for row in self.rgba_rows())

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        ihdr = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def bmp24(self):
        """Bottom-up 24-bit BMP; transparent pixels (none in the front
        picture) would come out black."""
        row_size = (self.width * 3 + 3) & ~3
        pixels = bytearray()
        for y in range(self.height - 1, -1, -1):
            row = bytearray()
            for r, g, b, a in self.px[y]:
                row += bytes((clamp8(b * a), clamp8(g * a), clamp8(r * a)))
            row += b"\0" * (row_size - len(row))
            pixels += row
        offset = 14 + 40
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0,
                           len(pixels), 2835, 2835, 0, 0)
        header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
        return header + info + bytes(pixels)


def clamp8(v):
    return max(0, min(255, int(round(v))))


def in_round_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def in_segment(x0, y0, x1, y1, half, cap):
    vx, vy = x1 - x0, y1 - y0
    length2 = vx * vx + vy * vy or 1e-9

    def inside(x, y):
        t = ((x - x0) * vx + (y - y0) * vy) / length2
        if not cap and not 0.0 <= t <= 1.0:
            return False
        t = min(1.0, max(0.0, t))
        dx, dy = x - (x0 + t * vx), y - (y0 + t * vy)
        return dx * dx + dy * dy <= half * half
    return inside


def in_polygon(points):
    n = len(points)

    def inside(x, y):
        hit = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


FONT_5X7 = {
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'U': ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'N': ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'M': ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    'F': ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'b': ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."],
    'c': [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    'n': [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    'e': [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    'l': [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '0': [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '2': [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    '3': ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    '4': ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    '8': [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
}


def text_width(text, dot, spacing=1):
    w = 0
    for ch in text:
        rows = FONT_5X7.get(ch)
        w += (len(rows[0]) + spacing) * dot if rows else 4 * dot
    return w - spacing * dot


# ------------------------------------------------------------ tag glyphs
# Each draws in a 32 x 32 design box on the canvas's current transform.

def glyph_select(c, ink):
    pts = [(8, 3), (8, 26), (13.5, 20.5), (17.5, 29), (21.5, 27.2), (17.5, 19), (25, 19)]
    c.polygon(pts, WHITE)
    c.polyline(pts + [pts[0]], 2.0, ink)


def glyph_digit(c, ink):
    c.round_frame(2, 7, 30, 25, 2.5, 2.0, ink)
    # two seven-segment digits, "12"
    def seg(x0, y0, x1, y1):
        c.line(x0, y0, x1, y1, 2.2, ACCENT, cap=True)
    # "1"
    seg(12, 11, 12, 15.3)
    seg(12, 16.7, 12, 21)
    # "2"
    seg(16.5, 10.7, 21.5, 10.7)
    seg(23, 12, 23, 15.3)
    seg(16.5, 16, 21.5, 16)
    seg(15, 16.7, 15, 20)
    seg(16.5, 21.3, 21.5, 21.3)


def glyph_message(c, ink):
    c.round_rect(3, 4, 29, 22, 3, PAPER)
    c.round_frame(3, 4, 29, 22, 3, 2.0, ink)
    c.polygon([(9, 21), (9, 28.5), (16, 21)], PAPER)
    c.polyline([(9, 21.5), (9, 28.5), (16, 21.5)], 2.0, ink)
    c.line(8, 10, 24, 10, 2.0, ACCENT)
    c.line(8, 15.5, 19, 15.5, 2.0, ACCENT)


def glyph_text(c, ink):
    # a serif capital A
    c.polygon([(16, 3), (19.5, 3), (28, 27), (23.5, 27), (16.4, 6.5)], ink)
    c.polygon([(16, 3), (12.5, 3), (4, 27), (8.5, 27), (16.1, 5.6)], ink)
    c.rect(9, 17.5, 23, 20.5, ink)
    c.rect(2, 26, 12, 28.5, ink)
    c.rect(20, 26, 30, 28.5, ink)


def glyph_lamp(c, ink):
    for k in range(8):
        a = math.radians(k * 45)
        c.line(16 + 11 * math.cos(a), 14 + 11 * math.sin(a),
               16 + 14 * math.cos(a), 14 + 14 * math.sin(a), 2.0, AMBER)
    c.disc(16, 14, 8, (255, 214, 90))
    c.ring(16, 14, 8, 2.0, ink)
    c.rect(12, 23, 20, 29, ink)
    c.line(12, 25.3, 20, 25.3, 0.8, WHITE)


def glyph_button(c, ink):
    c.round_rect(5, 10, 30, 28, 4, ink)                        # shadow
    c.round_rect(2, 6, 27, 24, 4, (214, 218, 224))
    c.round_frame(2, 6, 27, 24, 4, 2.0, ink)
    c.pixel_text(8.0, 11.0, "ON", 1.3, ACCENT)


def glyph_pie(c, ink):
    cx, cy, r = 15, 17, 12

    def body(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return d <= r * r and not (270 <= a < 360)
    c.fill(body, ACCENT_LIGHT, (cx - r, cy - r, cx + r, cy + r))
    c.arc(cx, cy, r, 2.0, 0, 270, ink)
    c.line(cx, cy, cx + r, cy, 2.0, ink)
    c.line(cx, cy, cx, cy - r, 2.0, ink)
    # the slice pulled out
    ox, oy = 3, -3

    def slice_(x, y):
        d = (x - cx - ox) ** 2 + (y - cy - oy) ** 2
        a = math.degrees(math.atan2(y - cy - oy, x - cx - ox)) % 360
        return d <= r * r and 270 <= a < 360
    c.fill(slice_, ACCENT, (cx, cy - r - 3, cx + r + 3, cy))
    c.arc(cx + ox, cy + oy, r, 2.0, 270, 360, ink)
    c.line(cx + ox, cy + oy, cx + ox + r, cy + oy, 2.0, ink)
    c.line(cx + ox, cy + oy, cx + ox, cy + oy - r, 2.0, ink)


def glyph_image(c, ink):
    c.rect(3, 6, 29, 26, PAPER)
    c.polygon([(4, 25), (12, 14), (17, 20), (21, 16), (28, 25)], ACCENT)
    c.disc(22, 11.5, 2.6, AMBER)
    c.frame(3, 6, 29, 26, 2.0, ink)


def glyph_bar(c, ink):
    c.line(4, 3, 4, 28, 2.0, ink)
    c.line(4, 28, 29, 28, 2.0, ink)
    for x0, top in [(8, 17), (15, 8), (22, 13)]:
        c.rect(x0, top, x0 + 5, 27, ACCENT)
        c.frame(x0, top, x0 + 5, 27, 1.2, ink)


def glyph_trend(c, ink):
    c.line(4, 3, 4, 28, 2.0, ink)
    c.line(4, 28, 29, 28, 2.0, ink)
    for y in (9, 16, 23):
        c.line(6, y, 28, y, 0.8, (170, 176, 184))
    c.polyline([(6, 22), (11, 15), (15, 19), (20, 8), (24, 13), (28, 6)], 2.4, ACCENT)


def glyph_rotate(c, ink):
    cx, cy = 16, 16
    # three fan blades
    for k in range(3):
        a = math.radians(k * 120 - 90)
        tip = (cx + 10.5 * math.cos(a), cy + 10.5 * math.sin(a))
        left = (cx + 8 * math.cos(a - 0.55), cy + 8 * math.sin(a - 0.55))
        right = (cx + 8 * math.cos(a + 0.35), cy + 8 * math.sin(a + 0.35))
        c.polygon([(cx, cy), left, tip, right], ink)
    c.disc(cx, cy, 2.4, ink)
    c.disc(cx, cy, 1.0, WHITE)
    # turning arrow
    c.arc(cx, cy, 13, 2.0, 200, 340, ACCENT)
    a = math.radians(340)
    ex, ey = cx + 13 * math.cos(a), cy + 13 * math.sin(a)
    c.polygon([(ex - 4.5, ey - 2.0), (ex + 3.0, ey - 3.0), (ex + 0.5, ey + 4.2)], ACCENT)


def glyph_move(c, ink):
    # a cart travelling right
    c.rect(9, 11, 23, 20, ink)
    c.polygon([(23, 14), (27, 14), (30, 17.5), (30, 20), (23, 20)], ink)
    c.rect(24.5, 15.3, 26.5, 17, WHITE)
    c.disc(13, 22, 2.8, ink)
    c.disc(26, 22, 2.8, ink)
    c.disc(13, 22, 1.0, WHITE)
    c.disc(26, 22, 1.0, WHITE)
    for y, x0 in [(12, 2), (16, 0), (20, 3)]:
        c.line(x0, y, x0 + 5, y, 1.8, ACCENT)


def glyph_rect(c, ink):
    c.frame(4, 7, 28, 25, 2.5, ink)


def glyph_line(c, ink):
    c.line(6, 26, 26, 6, 2.5, ink)
    c.disc(6, 26, 2.8, ACCENT)
    c.disc(26, 6, 2.8, ACCENT)


def glyph_circle(c, ink):
    c.ring(16, 16, 11.5, 2.5, ink)


def glyph_clock(c, ink):
    c.disc(16, 16, 12.5, PAPER)
    c.ring(16, 16, 12.5, 2.2, ink)
    for k in range(12):
        a = math.radians(k * 30)
        inner = 9.0 if k % 3 == 0 else 10.0
        c.line(16 + inner * math.cos(a), 16 + inner * math.sin(a),
               16 + 10.8 * math.cos(a), 16 + 10.8 * math.sin(a), 1.2, ink)
    c.line(16, 16, 16, 8.5, 2.0, ink)
    c.line(16, 16, 21.5, 19, 2.0, ACCENT)
    c.disc(16, 16, 1.6, ink)


TAG_GLYPHS = [glyph_digit, glyph_message, glyph_text, glyph_lamp, glyph_button, glyph_pie,
              glyph_image, glyph_bar, glyph_trend, glyph_rotate, glyph_move, glyph_rect,
              glyph_line, glyph_circle, glyph_clock]


def tool_icon(glyph):
    c = Canvas(32, 32)
    glyph(c, INK)
    return c


# ------------------------------------------------------------ 16 x 16 icons
# Drawn in a 16-unit box; strokes of whole or half dots keep them crisp.

def page(c, x0=3, y0=1, x1=13, y1=15, fold=4):
    c.polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)], PAPER)
    c.polyline([(x1 - fold, y0 + 0.5), (x0 + 0.5, y0 + 0.5), (x0 + 0.5, y1 - 0.5),
                (x1 - 0.5, y1 - 0.5), (x1 - 0.5, y0 + fold), (x1 - fold, y0 + 0.5)], 1.0, INK)
    c.polyline([(x1 - fold + 0.5, y0), (x1 - fold + 0.5, y0 + fold - 0.5), (x1, y0 + fold - 0.5)], 1.0, INK)


def cmd_new(c):
    page(c)
    c.line(6, 8.5, 10, 8.5, 1.0, ACCENT, cap=False)
    c.line(6, 11.5, 10, 11.5, 1.0, ACCENT, cap=False)


def cmd_open(c):
    c.polygon([(1, 3), (6, 3), (7, 4.5), (13, 4.5), (13, 13), (1, 13)], (236, 196, 98))
    c.polyline([(1.5, 13), (1.5, 3.5), (5.8, 3.5), (6.8, 5), (12.5, 5), (12.5, 7)], 1.0, INK)
    c.polygon([(1.5, 13.5), (4.5, 7), (15.5, 7), (12.5, 13.5)], (248, 218, 130))
    c.polyline([(1.5, 13.5), (4.5, 7.5), (15.3, 7.5), (12.5, 13.5), (1.5, 13.5)], 1.0, INK)


def cmd_save(c):
    c.rect(1.5, 1.5, 14.5, 14.5, BLUE)
    c.polygon([(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)], BLUE)
    c.polyline([(1.5, 1.5), (12.8, 1.5), (14.5, 3.2), (14.5, 14.5), (1.5, 14.5), (1.5, 1.5)], 1.0, INK)
    c.rect(4, 2, 11, 6, WHITE)
    c.rect(8.5, 2.8, 10, 5.2, INK)
    c.rect(3.5, 9, 12.5, 14, PAPER)
    c.line(5, 11, 11, 11, 0.8, (150, 150, 150), cap=False)


def cmd_cut(c):
    c.line(5, 1.5, 10.5, 10.5, 1.2, INK)
    c.line(11, 1.5, 5.5, 10.5, 1.2, INK)
    c.ring(4.5, 12.3, 2.3, 1.3, RED)
    c.ring(11.5, 12.3, 2.3, 1.3, RED)


def cmd_copy(c):
    page(c, 1, 1, 10, 12, 3)
    page(c, 6, 4, 15, 15, 3)


def cmd_paste(c):
    c.round_rect(1.5, 2.5, 12.5, 15, 1.5, (196, 150, 90))
    c.round_frame(1.5, 2.5, 12.5, 15, 1.5, 1.0, INK)
    c.rect(4.5, 1, 9.5, 4.5, (120, 124, 132))
    c.frame(4.5, 1, 9.5, 4.5, 1.0, INK)
    page(c, 7, 6, 15, 15, 3)


def screen_outline(c, x0=1, y0=2, x1=15, y1=11):
    c.rect(x0, y0, x1, y1, (200, 226, 208))
    c.frame(x0, y0, x1, y1, 1.0, INK)


def cmd_newscreen(c):
    screen_outline(c, 0, 2, 13, 11)
    c.rect(4.5, 11, 8.5, 13, INK)
    c.rect(2.5, 13, 10.5, 14, INK)
    c.rect(10, 8, 16, 10, ACCENT)
    c.rect(12, 6, 14, 12, ACCENT)


def transfer(c, down):
    # the panel, and an arrow into or out of it
    c.round_rect(1, 9, 15, 15, 1.5, (120, 124, 132))
    c.rect(3, 10.5, 11, 13.5, (200, 226, 208))
    c.disc(13, 12, 0.9, ACCENT)
    if down:
        c.rect(6.5, 0.5, 9.5, 4.5, ACCENT)
        c.polygon([(3.5, 4), (12.5, 4), (8, 8.5)], ACCENT)
    else:
        c.rect(6.5, 4, 9.5, 8, BLUE)
        c.polygon([(3.5, 4.5), (12.5, 4.5), (8, 0)], BLUE)


def cmd_download(c):
    transfer(c, True)


def cmd_upload(c):
    transfer(c, False)


def cmd_gridsnap(c):
    for k in (2, 6, 10, 14):
        c.line(k + 0.5, 0.5, k + 0.5, 15.5, 1.0, (160, 166, 174), cap=False)
        c.line(0.5, k + 0.5, 15.5, k + 0.5, 1.0, (160, 166, 174), cap=False)
    c.rect(6.5, 6.5, 14.5, 14.5, ACCENT)
    c.frame(6.5, 6.5, 14.5, 14.5, 1.0, INK)


def cmd_front(c):
    c.rect(1, 1, 10, 10, WHITE)
    c.frame(1, 1, 10, 10, 1.0, (130, 134, 140))
    c.rect(6, 6, 15, 15, ACCENT)
    c.frame(6, 6, 15, 15, 1.0, INK)


def cmd_back(c):
    c.rect(6, 6, 15, 15, ACCENT)
    c.frame(6, 6, 15, 15, 1.0, INK)
    c.rect(1, 1, 10, 10, WHITE)
    c.frame(1, 1, 10, 10, 1.0, (130, 134, 140))


def align_bars(c, vertical_edge, at_start):
    """Two bars pushed against a guide line."""
    if vertical_edge:
        gx = 1.5 if at_start else 14.5
        c.line(gx, 0.5, gx, 15.5, 1.0, INK, cap=False)
        for y0, length in [(3, 11), (9, 7)]:
            x0 = 3 if at_start else 13 - length
            c.rect(x0, y0, x0 + length, y0 + 4, ACCENT)
            c.frame(x0, y0, x0 + length, y0 + 4, 1.0, INK)
    else:
        gy = 1.5 if at_start else 14.5
        c.line(0.5, gy, 15.5, gy, 1.0, INK, cap=False)
        for x0, length in [(3, 11), (9, 7)]:
            y0 = 3 if at_start else 13 - length
            c.rect(x0, y0, x0 + 4, y0 + length, ACCENT)
            c.frame(x0, y0, x0 + 4, y0 + length, 1.0, INK)


def cmd_alignleft(c):
    align_bars(c, True, True)


def cmd_alignright(c):
    align_bars(c, True, False)


def cmd_aligntop(c):
    align_bars(c, False, True)


def cmd_alignbottom(c):
    align_bars(c, False, False)


def screen_box(c):
    c.rect(0, 2, 16, 14, (200, 226, 208))
    c.frame(0, 2, 16, 14, 1.0, INK)


def block(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, ACCENT)
    c.frame(x0, y0, x1, y1, 1.0, INK)


def cmd_screenleft(c):
    screen_box(c)
    block(c, 1, 5, 7, 11)
    c.polygon([(13, 6), (13, 10), (9, 8)], INK)


def cmd_screenright(c):
    screen_box(c)
    block(c, 9, 5, 15, 11)
    c.polygon([(3, 6), (3, 10), (7, 8)], INK)


def cmd_screentop(c):
    screen_box(c)
    block(c, 5, 3, 11, 8)
    c.polygon([(6, 12.5), (10, 12.5), (8, 9)], INK)


def cmd_screenbottom(c):
    screen_box(c)
    block(c, 5, 8, 11, 13)
    c.polygon([(6, 3.5), (10, 3.5), (8, 7)], INK)


def cmd_centerh(c):
    screen_box(c)
    c.rect(7, 3, 9, 13, RED)
    block(c, 3, 5, 13, 11)


def cmd_centerv(c):
    screen_box(c)
    c.rect(1, 7, 15, 9, RED)
    block(c, 5, 4, 11, 12)


def cmd_spaceacross(c):
    for x0 in (0, 6, 12):
        block(c, x0, 4, x0 + 4, 10)
    c.line(0.5, 13.5, 15.5, 13.5, 1.0, INK, cap=False)
    c.polygon([(0, 13.5), (2.5, 11.5), (2.5, 15.5)], INK)
    c.polygon([(16, 13.5), (13.5, 11.5), (13.5, 15.5)], INK)


def cmd_spacedown(c):
    for y0 in (0, 6, 12):
        block(c, 4, y0, 10, y0 + 4)
    c.line(13.5, 0.5, 13.5, 15.5, 1.0, INK, cap=False)
    c.polygon([(13.5, 0), (11.5, 2.5), (15.5, 2.5)], INK)
    c.polygon([(13.5, 16), (11.5, 13.5), (15.5, 13.5)], INK)


def cmd_about(c):
    c.disc(8, 8, 7.2, BLUE)
    c.disc(8, 4.5, 1.3, WHITE)
    c.rect(7, 7, 9, 12.5, WHITE)
    c.rect(6, 7, 8, 8, WHITE)
    c.rect(6, 11.5, 10, 12.5, WHITE)


def cmd_memory(c):
    c.rect(3, 2, 13, 14, (60, 64, 72))
    for y in (3.5, 6.5, 9.5, 12.5):
        c.rect(0.5, y - 0.6, 3, y + 0.6, (150, 154, 160))
        c.rect(13, y - 0.6, 15.5, y + 0.6, (150, 154, 160))
    c.rect(5, 9, 6.5, 12, ACCENT_LIGHT)
    c.rect(7.25, 6, 8.75, 12, ACCENT_LIGHT)
    c.rect(9.5, 4, 11, 12, ACCENT_LIGHT)


def cmd_message(c):
    c.round_rect(0.5, 1.5, 15.5, 11.5, 2, PAPER)
    c.round_frame(0.5, 1.5, 15.5, 11.5, 2, 1.0, INK)
    c.polygon([(4, 11), (4, 15.5), (8.5, 11)], PAPER)
    c.polyline([(4, 11.5), (4.2, 15), (8, 11.5)], 1.0, INK)
    c.line(3.5, 5, 12.5, 5, 1.0, ACCENT, cap=False)
    c.line(3.5, 8, 9.5, 8, 1.0, ACCENT, cap=False)


def cmd_image(c):
    c.rect(0.5, 2.5, 15.5, 13.5, PAPER)
    c.polygon([(1, 13), (6, 6.5), (9, 10), (11, 8), (15, 13)], ACCENT)
    c.disc(11.5, 5.5, 1.5, AMBER)
    c.frame(0.5, 2.5, 15.5, 13.5, 1.0, INK)


def cmd_option(c):
    cx = cy = 8.0

    def gear(x, y):
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        tooth = (math.cos(8 * a) > 0.0)
        return (r <= (7.3 if tooth else 5.6)) and r >= 2.3
    c.fill(gear, (96, 102, 112), (0, 0, 16, 16), samples=6)
    c.ring(cx, cy, 2.3, 1.0, INK)


COMMANDS = [
    ("new", cmd_new), ("open", cmd_open), ("save", cmd_save), ("cut", cmd_cut),
    ("copy", cmd_copy), ("paste", cmd_paste), ("newscreen", cmd_newscreen),
    ("download", cmd_download), ("upload", cmd_upload), ("gridsnap", cmd_gridsnap),
    ("front", cmd_front), ("back", cmd_back), ("alignleft", cmd_alignleft),
    ("alignright", cmd_alignright), ("aligntop", cmd_aligntop),
    ("alignbottom", cmd_alignbottom), ("screenleft", cmd_screenleft),
    ("screenright", cmd_screenright), ("screentop", cmd_screentop),
    ("screenbottom", cmd_screenbottom), ("centerh", cmd_centerh), ("centerv", cmd_centerv),
    ("spaceacross", cmd_spaceacross), ("spacedown", cmd_spacedown), ("about", cmd_about),
    ("memory", cmd_memory), ("message", cmd_message), ("image", cmd_image),
    ("option", cmd_option),
]


def command_icon(draw):
    c = Canvas(16, 16)
    draw(c)
    return c


# ------------------------------------------------------------------ cursors

HOTSPOT = (15, 15)


def tool_cursor(glyph):
    """A cross-hair centred on the hot spot, open in the middle so the dot
    under it stays visible, and the tool's glyph on a small badge at the
    lower right. Black strokes with a white rim read on both the dark canvas
    and light backgrounds."""
    c = Canvas(32, 32)
    hx, hy = HOTSPOT[0] + 0.5, HOTSPOT[1] + 0.5
    arms = [(hx, hy - 12, hx, hy - 3), (hx, hy + 3, hx, hy + 12),
            (hx - 12, hy, hx - 3, hy), (hx + 3, hy, hx + 12, hy)]
    for x0, y0, x1, y1 in arms:
        c.line(x0, y0, x1, y1, 3.0, WHITE, cap=True)
    for x0, y0, x1, y1 in arms:
        c.line(x0, y0, x1, y1, 1.0, (0, 0, 0), cap=False)
    c.rect(hx - 0.5, hy - 0.5, hx + 0.5, hy + 0.5, (0, 0, 0))
    c.round_rect(17, 17, 32, 32, 2.5, WHITE)
    c.round_frame(17, 17, 32, 32, 2.5, 1.0, (0, 0, 0))
    c.with_transform(13.0 / 32.0, 18.0, 18.0)
    glyph(c, (0, 0, 0))
    return c


# --------------------------------------------------------- application icon
# Designed in a 256-unit box.

def app_icon(size):
    c = Canvas(size, size).with_transform(size / 256.0, 0.0, 0.0)
    body_top, body_bottom = (92, 98, 108), (48, 52, 60)
    c.round_rect(14, 30, 242, 230, 28, (20, 22, 26), opacity=0.35)   # shadow
    c.round_rect(8, 20, 236, 220, 28,
                 lambda x, y: mix(body_top, body_bottom, min(1.0, max(0.0, (y - 20) / 200))))
    c.round_rect(26, 38, 218, 136, 10, (14, 16, 18))
    c.rect(36, 48, 208, 126, PANEL_BACK)
    lit = (215, 240, 222)
    c.pixel_text(46, 58, "ORX", 6, lit)
    for k, h in enumerate((16, 30, 22, 40)):
        x0 = 152 + k * 13
        c.rect(x0, 116 - h, x0 + 9, 116, lit)
    c.line(46, 112, 140, 112, 4, ACCENT_LIGHT, cap=False)
    for k in range(4):
        x0 = 30 + k * 48
        c.round_rect(x0, 156, x0 + 40, 196, 8, (226, 230, 236))
        c.round_frame(x0, 156, x0 + 40, 196, 8, 3, (30, 32, 36))
    c.round_rect(30, 156, 70, 196, 8, (130, 200, 150))
    c.round_frame(30, 156, 70, 196, 8, 3, (30, 32, 36))
    c.disc(206, 208, 5, (120, 230, 140))
    return c


DESKTOP = """[Desktop Entry]
Type=Application
Name=ORX-Editor
GenericName=Operator Panel Screen Editor
Comment=Design screens for the ORX Panel and transfer them to it
Exec=orx-editor %f
Icon=orx-editor
Terminal=false
Categories=Development;Engineering;
MimeType=application/x-orx-editor-project;
Keywords=HMI;operator panel;PLC;screen;
"""

# The desktop's icon theme sizes; each is drawn at its own size rather than
# scaled from the large one, so the small ones stay sharp.
HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)


# ------------------------------------------------------------ front picture

PANEL_W, PANEL_H = 560, 300


def read_gui_layout(path):
    """The rectangles the GUI reads from GUI.INI, so that the picture and the
    hot areas cannot drift apart."""
    sections = {}
    current = None
    with open(path, encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].upper(), {})
            elif "=" in line and current is not None:
                k, v = line.split("=", 1)
                current[k.strip().upper()] = v.strip()

    def rect(name):
        s = sections[name]
        return tuple(int(s[k]) for k in ("LEFT", "TOP", "RIGHT", "BOTTOM"))
    n = int(sections["OPU_HARDWARE_IMAGE"]["NUMBER_OF_FUNCTIONKEY"])
    return rect("SCREEN"), [rect("FUNCTIONKEY%d" % i) for i in range(1, n + 1)]


def key_cap(c, r, legend=None, arrow=None):
    x0, y0, x1, y1 = r
    cap_top, cap_bottom = (246, 247, 249), (214, 218, 224)
    c.round_rect(x0 + 1, y0 + 2, x1 + 1, y1 + 2, 5, (60, 64, 70), opacity=0.45)
    c.round_rect(x0, y0, x1, y1, 5,
                 lambda x, y: mix(cap_top, cap_bottom, min(1.0, max(0.0, (y - y0) / (y1 - y0)))))
    c.round_frame(x0, y0, x1, y1, 5, 1.0, (96, 102, 110))
    c.round_frame(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 4, 1.0, (255, 255, 255), opacity=0.6)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    if legend:
        w = text_width(legend, 2)
        c.pixel_text(round(cx - w / 2), round(cy - 7), legend, 2, (36, 40, 46))
    if arrow:
        s = 7
        tri = {
            "up": [(cx, cy - s), (cx + s, cy + s * 0.6), (cx - s, cy + s * 0.6)],
            "down": [(cx, cy + s), (cx - s, cy - s * 0.6), (cx + s, cy - s * 0.6)],
            "left": [(cx - s, cy), (cx + s * 0.6, cy - s), (cx + s * 0.6, cy + s)],
            "right": [(cx + s, cy), (cx - s * 0.6, cy + s), (cx - s * 0.6, cy - s)],
        }[arrow]
        c.polygon(tri, (36, 40, 46))


def front_picture(screen, keys):
    c = Canvas(PANEL_W, PANEL_H, background=(58, 62, 68))
    # housing: a darker rim with a bevelled edge
    c.rect(0, 0, PANEL_W, PANEL_H,
           lambda x, y: mix((78, 83, 90), (44, 47, 52), y / PANEL_H))
    c.frame(0, 0, PANEL_W, PANEL_H, 2, (30, 32, 36))
    # membrane face
    face = (10, 10, PANEL_W - 10, PANEL_H - 10)
    c.round_rect(face[0], face[1], face[2], face[3], 10,
                 lambda x, y: mix((226, 229, 233), (196, 201, 207), (y - 10) / (PANEL_H - 20)))
    c.round_frame(face[0], face[1], face[2], face[3], 10, 1.0, (120, 126, 134))
    # brand and a stripe in the editor's green
    sx0, sy0, sx1, sy1 = screen
    c.pixel_text(sx0, 13, "ORX", 3, (36, 40, 46))
    c.pixel_text(sx0 + text_width("ORX", 3) + 12, 13, "Panel", 3, ACCENT)
    # status lamps, top right
    for k, (label, colour) in enumerate((("RUN", (70, 200, 90)), ("COM", (240, 170, 40)))):
        lx = sx1 - 70 + k * 40
        c.disc(lx, 24, 4.5, (40, 44, 50))
        c.disc(lx, 24, 3.5, colour)
        c.pixel_text(lx + 7, 21, label, 1, (70, 76, 84))
    # display window: a black bezel around the screen rectangle
    c.round_rect(sx0 - 8, sy0 - 8, sx1 + 8, sy1 + 8, 6, (20, 22, 25))
    c.round_frame(sx0 - 8, sy0 - 8, sx1 + 8, sy1 + 8, 6, 1.0, (90, 96, 104))
    c.rect(sx0 - 3, sy0 - 3, sx1 + 3, sy1 + 3, (34, 38, 36))
    # The canvas covers this rectangle exactly, so it stays one flat colour.
    c.rect(sx0, sy0, sx1, sy1, PANEL_BACK, samples=1)
    # keys
    arrows = ["up", "down", "left", "right"]
    for i, r in enumerate(keys):
        if i < 4:
            key_cap(c, r, legend="F%d" % (i + 1))
        elif i < 8:
            key_cap(c, r, arrow=arrows[i - 4])
    return c


# ------------------------------------------------------------------ main

def outputs(assets):
    screen, keys = read_gui_layout(os.path.join(assets, "GUI.INI"))
    yield "ORX_PANEL.bmp", front_picture(screen, keys).bmp24()
    yield "images/Toolbar/tool_select.png", tool_icon(glyph_select).png()
    for k, glyph in enumerate(TAG_GLYPHS):
        yield "images/Toolbar/tool_%d.png" % k, tool_icon(glyph).png()
    for name, draw in COMMANDS:
        yield "images/Toolbar/cmd_%s.png" % name, command_icon(draw).png()
    for k, glyph in enumerate(TAG_GLYPHS):
        yield "images/Cursors/tool_%d.png" % k, tool_cursor(glyph).png()
    yield "images/Cursors/README", (
        "Every tool_<k>.png cursor here is 32 x 32 with its hot spot at (%d, %d).\n" % HOTSPOT
    ).encode("ascii")
    yield "images/orx-editor.png", app_icon(256).png()
    yield "images/orx-editor-48.png", app_icon(48).png()
    yield "orx-editor.desktop", DESKTOP.encode("ascii")


def packaging_outputs():
    for size in HICOLOR_SIZES:
        yield "icons/hicolor/%dx%d/apps/orx-editor.png" % (size, size), app_icon(size).png()


def write_all(folder, files):
    for name, data in files:
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets")
    packaging = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(assets)),
                                                                   "packaging")
    write_all(assets, outputs(assets))
    write_all(packaging, packaging_outputs())


if __name__ == "__main__":
    main()
