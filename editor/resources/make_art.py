#!/usr/bin/env python3
"""Draws the editor's tool bar buttons (16 x 15 each) and writes one XPM strip per tool bar.

Run from this folder; the XPM files it writes are kept in the repository."""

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


if __name__ == "__main__":
    for rid, glyphs in BARS.items():
        write_strip(rid, glyphs)
