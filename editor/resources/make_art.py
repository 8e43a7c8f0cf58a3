#!/usr/bin/env python3
"""Draws the editor's pictures: one XPM strip per tool bar (16 x 15 buttons), the splash and
float-button bitmaps (BMP), the program icon (XPM) and the cursors (hot spot + XPM).

Run from this folder; the files it writes are kept in the repository."""

W, H = 16, 15
PALETTE = {
    ".": "None", "k": "#000000", "w": "#FFFFFF", "s": "#808080", "l": "#C0C0C0",
    "g": "#208020", "G": "#60C060", "b": "#2060C0", "B": "#80B0F0", "r": "#C02020",
    "y": "#F0D040", "n": "#805020", "t": "#E0C080",
}


class Glyph:
    def __init__(self):
        self.px = [["."] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, edge="k"):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                border = x in (x0, x1) or y in (y0, y1)
                self.dot(x, y, edge if border and edge else fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def ellipse(self, cx, cy, rx, ry, fill, edge="k"):
        for y in range(H):
            for x in range(W):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if d <= 1.0:
                    inner = ((x - cx) / max(rx - 1, 0.5)) ** 2 + ((y - cy) / max(ry - 1, 0.5)) ** 2
                    self.dot(x, y, fill if inner <= 1.0 or not edge else edge)

    def ring(self, cx, cy, r, c, gap=None):
        import math
        for i in range(64):
            a = 2 * math.pi * i / 64
            if gap and gap[0] <= a <= gap[1]:
                continue
            self.dot(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), c)


def page(g, x=3, y=1):
    g.rect(x, y, x + 9, y + 12, "w")
    g.line(x + 6, y, x + 9, y + 3, "k")
    for i in range(3):
        g.dot(x + 7 + i, y + i, ".")


def new():
    g = Glyph(); page(g); g.line(5, 5, 9, 5, "s"); g.line(5, 8, 10, 8, "s"); return g

def open_():
    g = Glyph(); g.rect(1, 4, 13, 13, "y"); g.rect(1, 3, 6, 4, "y"); g.line(3, 7, 15, 7, "k"); return g

def save():
    g = Glyph(); g.rect(1, 1, 14, 13, "b"); g.rect(4, 1, 11, 6, "w"); g.rect(4, 9, 11, 13, "l"); return g

def undo():
    g = Glyph(); g.ring(8, 8, 5, "k", gap=(3.2, 4.6)); g.line(2, 5, 5, 8, "b"); g.line(2, 5, 6, 4, "b")
    g.dot(3, 8, "b"); return g

def delete():
    g = Glyph()
    for d in (-1, 0, 1):
        g.line(3 + d, 2, 12 + d, 12, "r"); g.line(12 + d, 2, 3 + d, 12, "r")
    return g

def duplicate():
    g = Glyph(); g.rect(1, 1, 8, 9, "w"); g.rect(6, 5, 13, 13, "w"); return g

def land():
    g = Glyph(); g.ellipse(7.5, 7.5, 7, 5.5, "G", "g"); return g

def path():
    g = Glyph()
    for d in (0, 1):
        g.line(1, 12 + d, 5, 8 + d, "s"); g.line(5, 8 + d, 10, 9 + d, "s"); g.line(10, 9 + d, 14, 3 + d, "s")
    return g

def hazard():
    g = Glyph(); g.ellipse(7.5, 8, 6.5, 4.5, "B", "b"); g.line(5, 8, 9, 8, "w"); return g

def perimeter():
    g = Glyph()
    for x in range(1, 15, 2):
        g.dot(x, 1, "k"); g.dot(x, 13, "k")
    for y in range(1, 14, 2):
        g.dot(1, y, "k"); g.dot(14, y, "k")
    return g

def lasso():
    g = Glyph(); g.ring(8, 5, 5, "n"); g.line(5, 9, 3, 14, "n"); return g

def rotate():
    g = Glyph(); g.ring(7.5, 7.5, 5.5, "k", gap=(5.0, 6.0)); g.line(11, 1, 13, 4, "k"); g.line(13, 4, 10, 5, "k"); return g

def measure():
    g = Glyph(); g.rect(0, 5, 15, 10, "t")
    for x in range(2, 15, 3):
        g.line(x, 6, x, 7, "k")
    return g

def forest():
    g = Glyph(); g.ellipse(7.5, 5.5, 5, 5, "G", "g"); g.rect(7, 10, 8, 14, "n", None); return g

def hole():
    g = Glyph(); g.line(5, 1, 5, 13, "k"); g.rect(6, 1, 12, 5, "r", None); g.ellipse(7.5, 13, 5, 1.5, "G", "g")
    g.line(5, 1, 5, 13, "k"); return g

def window_float():
    g = Glyph(); g.rect(0, 4, 9, 13, "l"); g.rect(5, 1, 15, 9, "w"); g.rect(5, 1, 15, 2, "b"); return g

def maximize():
    g = Glyph(); g.rect(0, 1, 15, 13, "w"); g.rect(0, 1, 15, 3, "b"); return g

def camera():
    g = Glyph(); g.rect(1, 4, 14, 12, "s"); g.rect(4, 2, 7, 4, "s"); g.ellipse(7.5, 8, 3, 3, "B", "k"); return g

def navigation():
    g = Glyph(); g.ellipse(7.5, 7, 7, 7, "w", "k"); g.line(7, 2, 7, 7, "r"); g.line(8, 2, 8, 7, "r")
    g.line(7, 8, 7, 12, "s"); g.line(8, 8, 8, 12, "s"); return g

def zoom():
    g = Glyph(); g.ellipse(6, 6, 5, 5, "B", "k"); g.line(9, 9, 14, 14, "k"); g.line(10, 9, 14, 13, "k"); return g

def zoom_select():
    g = zoom()
    for x in range(0, 16, 2):
        g.dot(x, 0, "r"); g.dot(x, 14, "r")
    return g

def hand():
    g = Glyph(); g.rect(4, 6, 12, 13, "t")
    for x in (4, 6, 8, 10):
        g.rect(x, 1, x + 1, 6, "t")
    g.rect(12, 4, 13, 8, "t"); return g

def center():
    g = Glyph(); g.ring(7.5, 7, 5, "k"); g.line(7, 0, 7, 14, "r"); g.line(0, 7, 15, 7, "r"); return g

def focus():
    g = Glyph(); g.ring(7.5, 7, 6, "k"); g.ring(7.5, 7, 3, "k"); g.rect(7, 6, 8, 8, "r", None); return g


# Tool bar resource id and its buttons, in the order of the editor's button commands.
BARS = {
    193: [new, open_, save, undo, delete, duplicate],
    258: [land, path, hazard, perimeter, lasso, rotate, measure, forest, hole],
    256: [window_float, maximize, camera, navigation],
    254: [zoom, zoom_select, hand, center, focus],
    280: [land, path, hazard, perimeter, zoom, hand],
}


def write_strip(resource_id, glyphs):
    strip = [[] for _ in range(H)]
    for make in glyphs:
        g = make()
        for y in range(H):
            strip[y].extend(g.px[y])
    lines = ['/* XPM */', f'static const char* toolbar_{resource_id}[] = {{',
             f'"{W * len(glyphs)} {H} {len(PALETTE)} 1",']
    lines += [f'"{k} c {v}",' for k, v in PALETTE.items()]
    lines += ['"' + "".join(row) + '",' for row in strip]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(f"toolbar-{resource_id}.xpm", "w") as out:
        out.write("\n".join(lines) + "\n")


# --- larger pictures: the splash, the program icon and the float caption button ---

class Canvas:
    """A paletted picture; colours are indexes into its own palette."""

    def __init__(self, w, h, palette, fill=0):
        self.w, self.h, self.palette = w, h, palette
        self.px = [[fill] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(self.h):
            for x in range(self.w):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.dot(x, y, c)

    def triangle(self, x0, y0, x1, y1, x2, y2, c):
        def side(ax, ay, bx, by, px, py):
            return (bx - ax) * (py - ay) - (by - ay) * (px - ax)
        for y in range(min(y0, y1, y2), max(y0, y1, y2) + 1):
            for x in range(min(x0, x1, x2), max(x0, x1, x2) + 1):
                d = (side(x0, y0, x1, y1, x, y), side(x1, y1, x2, y2, x, y), side(x2, y2, x0, y0, x, y))
                if all(v >= 0 for v in d) or all(v <= 0 for v in d):
                    self.dot(x, y, c)


def write_bmp(name, canvas):
    """An 8-bit bottom-up Windows bitmap file; the build drops the file header, as resources keep none."""
    import struct
    stride = (canvas.w + 3) & ~3
    bits = bytearray()
    for row in reversed(canvas.px):
        bits += bytes(row) + bytes(stride - canvas.w)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in canvas.palette)
    offset = 14 + 40 + len(palette)
    head = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 8, 0, len(bits), 2835, 2835,
                       len(canvas.palette), 0)
    with open(name, "wb") as out:
        out.write(head + info + palette + bytes(bits))


# Lower-case letters sit on row 6; rows 7 and 8 hold descenders.
FONT = {
    "L": ["1....", "1....", "1....", "1....", "1....", "1....", "11111", ".....", "....."],
    "a": [".....", ".....", ".111.", "....1", ".1111", "1...1", ".1111", ".....", "....."],
    "y": [".....", ".....", "1...1", "1...1", "1...1", "1..11", ".11.1", "....1", ".111."],
    "v": [".....", ".....", "1...1", "1...1", "1...1", ".1.1.", "..1..", ".....", "....."],
    "n": [".....", ".....", "1.11.", "11..1", "1...1", "1...1", "1...1", ".....", "....."],
    "e": [".....", ".....", ".111.", "1...1", "11111", "1....", ".1111", ".....", "....."],
}


def text(canvas, word, x, y, scale, c):
    for ch in word:
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    canvas.rect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                y + row * scale + scale - 1, c)
        x += 6 * scale


def splash():
    # sky shades 0-5, then rough, fairway, green, cup, pole, flag, lettering, shadow
    sky = [(90 + 12 * i, 150 + 10 * i, 220 + 6 * i) for i in range(6)]
    c = Canvas(400, 250, sky + [(40, 110, 40), (70, 150, 60), (110, 200, 90), (20, 30, 20),
                                (240, 240, 240), (210, 30, 30), (20, 80, 30), (60, 90, 140)])
    ROUGH, FAIRWAY, GREEN, CUP, POLE, FLAG, INK, SHADOW = range(6, 14)
    for y in range(130):
        c.rect(0, y, 399, y, min(5, y * 6 // 130))
    c.rect(0, 130, 399, 249, ROUGH)
    c.ellipse(200, 250, 260, 105, FAIRWAY)
    c.ellipse(270, 200, 90, 32, GREEN)
    c.ellipse(285, 203, 6, 3, CUP)
    c.rect(284, 110, 286, 202, POLE)
    c.triangle(287, 110, 330, 123, 287, 136, FLAG)
    text(c, "Layvane", 39, 23, 7, SHADOW)
    text(c, "Layvane", 36, 20, 7, INK)
    return c


def float_button(pressed):
    face, light, dark, ink = 0, 1, 2, 3
    c = Canvas(16, 14, [(192, 192, 192), (255, 255, 255), (128, 128, 128), (0, 0, 0)])
    top, bottom = (dark, light) if pressed else (light, dark)
    c.rect(0, 0, 15, 0, top); c.rect(0, 0, 0, 13, top)
    c.rect(0, 13, 15, 13, bottom); c.rect(15, 0, 15, 13, bottom)
    shift = 1 if pressed else 0
    # two overlapping windows: the pane lifts off the frame
    for x0, y0 in ((3, 5), (7, 2)):
        x0 += shift; y0 += shift
        c.rect(x0, y0, x0 + 5, y0 + 5, face)
        c.rect(x0, y0, x0 + 5, y0 + 1, ink)
        c.rect(x0, y0 + 5, x0 + 5, y0 + 5, ink); c.rect(x0, y0, x0, y0 + 5, ink); c.rect(x0 + 5, y0, x0 + 5, y0 + 5, ink)
    return c


def write_icon(name):
    """The program icon, 32 x 32: a green with its flag."""
    keys = ".kgGwrp"
    colours = ["None", "#000000", "#206020", "#60C050", "#F0F0F0", "#D02020", "#102010"]
    c = Canvas(32, 32, None, 0)
    c.ellipse(15.5, 23, 15, 8, 6)
    c.ellipse(15.5, 23, 14, 7, 3)
    c.ellipse(19, 24, 2.5, 1.2, 1)
    c.rect(18, 2, 19, 23, 4)
    c.triangle(20, 2, 30, 6, 20, 10, 5)
    lines = ['/* XPM */', 'static const char* icon[] = {', f'"32 32 {len(keys)} 1",']
    lines += [f'"{k} c {v}",' for k, v in zip(keys, colours)]
    lines += ['"' + "".join(keys[p] for p in row) + '",' for row in c.px]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(name, "w") as out:
        out.write("\n".join(lines) + "\n")


# --- cursors: 32 x 32, black strokes on a white halo so they show on any ground ---
# A cursor resource is a 4-byte hot spot (x, y as little-endian words) followed by the picture.
class CursorCanvas:
    def __init__(self):
        self.px = [["."] * 32 for _ in range(32)]

    def dot(self, x, y, c):
        if 0 <= x < 32 and 0 <= y < 32:
            self.px[y][x] = c

    def stroke(self, points):
        """A polyline, first as a white halo, then in black on top."""
        for colour, reach in (("w", 1), ("k", 0)):
            for (x0, y0), (x1, y1) in zip(points, points[1:]):
                steps = max(abs(x1 - x0), abs(y1 - y0), 1)
                for i in range(steps + 1):
                    x = round(x0 + (x1 - x0) * i / steps)
                    y = round(y0 + (y1 - y0) * i / steps)
                    for dy in range(-reach, reach + 1):
                        for dx in range(-reach, reach + 1):
                            if colour == "w" and self.px[min(max(y + dy, 0), 31)][min(max(x + dx, 0), 31)] == "k":
                                continue
                            self.dot(x + dx, y + dy, colour)

    def circle(self, cx, cy, r, start=0.0, end=360.0):
        import math
        n = max(int(r * 8), 8)
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / n)),
                cy + r * math.sin(math.radians(start + (end - start) * i / n))) for i in range(n + 1)]
        self.stroke(pts)


def cross(c, cx, cy, arm, gap=2):
    c.stroke([(cx - arm, cy), (cx - gap, cy)]); c.stroke([(cx + gap, cy), (cx + arm, cy)])
    c.stroke([(cx, cy - arm), (cx, cy - gap)]); c.stroke([(cx, cy + gap), (cx, cy + arm)])


def arrow(c):
    c.stroke([(1, 1), (1, 17), (5, 13), (8, 20), (10, 19), (7, 12), (12, 12), (1, 1)])


def cursors():
    """Each cursor: (resource id, hot spot, drawing)."""
    out = []
    c = CursorCanvas(); cross(c, 15, 15, 10)                                   # over an item
    out.append((130, (15, 15), c))
    c = CursorCanvas(); c.circle(15, 15, 8, 30, 320); c.stroke([(22, 4), (22, 11), (15, 10)])  # turning
    out.append((134, (15, 15), c))
    c = CursorCanvas(); cross(c, 12, 12, 8); c.stroke([(24, 20), (24, 28)]); c.stroke([(20, 24), (28, 24)])
    out.append((135, (12, 12), c))                                             # adding points
    c = CursorCanvas(); c.stroke([(1, 30), (4, 22), (22, 4), (27, 9), (9, 27), (1, 30)]); c.stroke([(4, 22), (9, 27)])
    out.append((166, (1, 30), c))                                              # drawing
    c = CursorCanvas(); cross(c, 15, 15, 10, 5); c.stroke([(12, 12), (18, 12), (18, 18), (12, 18), (12, 12)])
    out.append((235, (15, 15), c))                                             # over a handle
    c = CursorCanvas(); arrow(c); c.stroke([(22, 18), (22, 28)]); c.stroke([(17, 23), (27, 23)])
    out.append((241, (1, 1), c))                                               # placing
    c = CursorCanvas(); c.circle(15, 15, 10); c.circle(15, 15, 5); c.dot(15, 15, "k")
    out.append((279, (15, 15), c))                                             # aiming
    c = CursorCanvas(); c.stroke([(3, 30), (3, 3)]); c.stroke([(4, 3), (16, 7), (4, 11)]); c.stroke([(1, 30), (8, 30)])
    out.append((282, (3, 30), c))                                              # a flag stick
    # Library items carried from the Librarian: the arrow with what is carried beside it.
    c = CursorCanvas(); arrow(c); c.stroke([(14, 22), (30, 22), (30, 30), (14, 30), (14, 22)]); c.stroke([(14, 27), (19, 24), (24, 28), (30, 25)])
    out.append((169, (1, 1), c))                                               # a panorama
    c = CursorCanvas(); arrow(c); c.stroke([(16, 23), (19, 23), (23, 19), (23, 31), (19, 27), (16, 27), (16, 23)]); c.circle(24, 25, 5, -50, 50)
    out.append((203, (1, 1), c))                                               # a sound
    c = CursorCanvas(); arrow(c); c.stroke([(15, 30), (15, 22), (22, 16), (29, 22), (29, 30), (15, 30)])
    out.append((204, (1, 1), c))                                               # a structure
    c = CursorCanvas(); arrow(c); c.stroke([(14, 24), (20, 18), (29, 21), (27, 30), (17, 30), (14, 24)])
    out.append((205, (1, 1), c))                                               # a ready-made shape
    c = CursorCanvas(); arrow(c); c.stroke([(15, 20), (29, 20), (29, 30), (15, 30), (15, 20)]); c.stroke([(15, 25), (29, 25)]); c.stroke([(22, 20), (22, 30)])
    out.append((206, (1, 1), c))                                               # a texture
    c = CursorCanvas(); arrow(c); c.stroke([(16, 30), (16, 18), (28, 18), (28, 30)]); c.stroke([(16, 24), (28, 24)])
    out.append((272, (1, 1), c))                                               # a gallery, a water area
    return out


def write_cursor(resource_id, hot, c):
    keys = ".kw"
    colours = ["None", "#000000", "#FFFFFF"]
    lines = ['/* XPM */', 'static const char* cursor[] = {', f'"32 32 {len(keys)} 1",']
    lines += [f'"{k} c {v}",' for k, v in zip(keys, colours)]
    lines += ['"' + "".join(row) + '",' for row in c.px]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    with open(f"cursor-{resource_id}.cur", "wb") as out:
        out.write(bytes([hot[0] & 255, hot[0] >> 8, hot[1] & 255, hot[1] >> 8]))
        out.write(("\n".join(lines) + "\n").encode())


def catalog_sound():
    """The Librarian's picture of a sound: a speaker with its waves, 40 x 40."""
    c = Canvas(40, 40, [(192, 192, 192), (40, 40, 40), (250, 250, 250), (40, 90, 200)])
    c.rect(8, 15, 13, 24, 1)
    for x in range(14, 21):
        c.rect(x, 15 - (x - 13), x, 24 + (x - 13), 1)
    import math
    for r in (6, 11, 16):
        for a in range(-50, 51, 2):
            c.dot(round(20 + r * math.cos(math.radians(a))), round(19.5 + r * math.sin(math.radians(a))), 3)
    return c


def catalog_structure():
    """The Librarian's picture of a structure without its own: a house, 80 x 80."""
    c = Canvas(80, 80, [(192, 192, 192), (150, 60, 40), (230, 210, 170), (60, 40, 30), (120, 170, 220)])
    c.triangle(8, 36, 40, 10, 72, 36, 1)
    c.rect(14, 36, 66, 72, 2)
    c.rect(34, 50, 46, 72, 3)
    c.rect(19, 44, 29, 54, 4)
    c.rect(51, 44, 61, 54, 4)
    return c


def write_sound_icons():
    """The plan view's sound-source icons, 16 x 16: a speaker with its waves, white on a dark
    disc (269), and yellow on red while the source is selected (187)."""
    import math
    for rid, disc, ink in ((269, "#303030", "#FFFFFF"), (187, "#C02020", "#F0D040")):
        keys = ".dik"
        colours = ["None", disc, ink, "#000000"]
        px = [["."] * 16 for _ in range(16)]
        for y in range(16):
            for x in range(16):
                d = math.hypot(x - 7.5, y - 7.5)
                if d <= 7.9:
                    px[y][x] = "k" if d > 6.9 else "d"
        for y in range(6, 10):                       # the speaker's body
            for x in range(3, 5):
                px[y][x] = "i"
        for x, half in ((5, 1), (6, 2), (7, 3)):     # its cone, opening to the right
            for y in range(8 - half - 1, 8 + half + 1):
                px[y][x] = "i"
        for r in (2.5, 4.5):                         # the waves
            for a in range(-60, 61, 5):
                x = round(8 + r * math.cos(math.radians(a)))
                y = round(7.5 + r * math.sin(math.radians(a)))
                if 9 <= x < 15 and px[y][x] == "d":
                    px[y][x] = "i"
        lines = ['/* XPM */', 'static const char* icon[] = {', f'"16 16 {len(keys)} 1",']
        lines += [f'"{k} c {v}",' for k, v in zip(keys, colours)]
        lines += ['"' + "".join(row) + '",' for row in px]
        lines[-1] = lines[-1].rstrip(",")
        lines.append("};")
        with open(f"icon-{rid}.xpm", "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for rid, glyphs in BARS.items():
        write_strip(rid, glyphs)
    write_bmp("bitmap-273.bmp", splash())
    write_bmp("bitmap-259.bmp", float_button(False))
    write_bmp("bitmap-260.bmp", float_button(True))
    write_icon("icon-128.xpm")
    write_bmp("bitmap-170.bmp", catalog_sound())
    write_bmp("bitmap-171.bmp", catalog_structure())
    write_sound_icons()
    for rid, hot, canvas in cursors():
        write_cursor(rid, hot, canvas)
