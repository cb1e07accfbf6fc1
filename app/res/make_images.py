#!/usr/bin/env python3
"""Draws the program's toolbar strip and icons and writes them beside this script.

The files it writes are committed; run it again only when the artwork changes:

    toolbar128.bmp   the six button images, 96 x 15, 4 bits per pixel, standard 16 colours
    toolbar128.bin   the toolbar record: version, image size, the items' command ids
    zarvex.ico       the application icon: 48, 32 and 16 pixels, each in 16, 256 and 24-bit colour
    document.ico     the document icon: 32 and 16 pixels in 16 colours
    zarvex-16.png, zarvex-32.png, zarvex-48.png   the application icon for the desktop
    zarvex.svg       the same icon as a drawing, for the desktop's larger sizes

Standard library only, so that it runs wherever Python 3 does.
"""

import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The standard 16-colour palette, in its usual order.
VGA = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, GREY, RED, LIME, YELLOW = 0, 4, 7, 9, 10, 11

IMAGE_W, IMAGE_H = 16, 15
with open(os.path.join(HERE, "commands.json"), encoding="utf-8") as _f:
    _COMMANDS = json.load(_f)
_IDS = {**_COMMANDS["program"], **_COMMANDS["shell"]}
TOOLBAR_ITEMS = [_IDS[name] for name in ("ID_PLAY", "ID_PAUSE", "ID_STOP", "ID_RESET", "ID_ROTATE",
                                         "ID_SEPARATOR", "ID_APP_ABOUT")]


# --- toolbar images: each a function filling a 16 x 15 grid of palette indices ------------

def blank():
    return [[GREY] * IMAGE_W for _ in range(IMAGE_H)]


def play():
    img = blank()
    # 11 rows high, 7 pixels long at the middle row, pointing right.
    for r in range(11):
        length = 7 - round(abs(r - 5) * 6 / 5)
        for x in range(5, 5 + length):
            img[2 + r][x] = LIME
    return img


def pause():
    img = blank()
    for y in range(3, 12):
        for x in list(range(4, 7)) + list(range(9, 12)):
            img[y][x] = NAVY
    return img


def stop():
    img = blank()
    for y in range(4, 11):
        for x in range(4, 11):
            img[y][x] = NAVY
    return img


def reset():
    # A ring 14 pixels across, open at the bottom; its lower left end carries the arrow head.
    return from_rows(NAVY, [
        ".....XXXXXX.....",
        "...XXXXXXXXXX...",
        "..XXX......XXX..",
        ".XXX........XXX.",
        ".XX..........XX.",
        ".XX..........XX.",
        ".XX..........XX.",
        ".XX..........XX.",
        ".XX..........XX.",
        ".XXX........XXX.",
        "..XXX......XXX..",
        "XXXXXXX.....X...",
        ".XXXXX..........",
        "..XXX...........",
        "...X............",
    ])


def from_rows(colour, rows):
    img = blank()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "X":
                img[y][x] = colour
    return img


def rotate():
    img = blank()
    cx, cy, a, b = 7.0, 6.5, 6.5, 2.5  # 14 wide, 5 high
    for y in range(IMAGE_H):
        for x in range(IMAGE_W):
            dx, dy = (x + 0.5 - cx) / a, (y + 0.5 - cy) / b
            d = dx * dx + dy * dy
            if 0.55 <= d <= 1.05:
                img[y][x] = RED
    # The axis: from the centre down to a point below the ring.
    for y in range(6, 14):
        img[y][7] = RED
    return img


def about():
    img = blank()
    core = [
        "..XXXX..",
        ".XXXXXX.",
        "XXX..XXX",
        "XX....XX",
        ".....XXX",
        "....XXX.",
        "...XXX..",
        "...XX...",
        "...XX...",
        "........",
        "...XX...",
        "...XX...",
    ]
    ox, oy = 4, 1  # the core's top left; its outline takes one pixel more on every side
    filled = set()
    for r, row in enumerate(core):
        for c, ch in enumerate(row):
            if ch == "X":
                filled.add((ox + c, oy + r))
    for (x, y) in filled:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in filled:
                    img[p[1]][p[0]] = BLACK
    for (x, y) in filled:
        img[y][x] = YELLOW
    return img


def write_bmp4(path, rows):
    """A bottom-up 4-bit BMP with the standard palette; rows are lists of indices."""
    h, w = len(rows), len(rows[0])
    stride = ((w * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < w else 0
            line.append((hi << 4) | lo)
        line.extend(b"\0" * (stride - len(line)))
        pixels += line
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in VGA)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def write_toolbar():
    images = [play(), pause(), stop(), reset(), rotate(), about()]
    strip = [sum((img[y] for img in images), []) for y in range(IMAGE_H)]
    write_bmp4(os.path.join(HERE, "toolbar128.bmp"), strip)
    record = struct.pack("<HHHH", 1, IMAGE_W, IMAGE_H, len(TOOLBAR_ITEMS))
    record += struct.pack("<%dH" % len(TOOLBAR_ITEMS), *TOOLBAR_ITEMS)
    with open(os.path.join(HERE, "toolbar128.bin"), "wb") as f:
        f.write(record)


# --- icons: drawn in full colour, then reduced to the palettes ---------------------------

def icon_pixel(x, y, size):
    """RGBA of the application icon at pixel (x, y): a red target with a swarm closing in,
    inside a violet cube's outline, on a dark blue tile."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    # The tile, with rounded corners outside which the icon is transparent.
    corner = 0.16
    cxr = min(max(u, corner), 1 - corner)
    cyr = min(max(v, corner), 1 - corner)
    if math.hypot(u - cxr, v - cyr) > corner:
        return (0, 0, 0, 0)
    colour = (0x10, 0x18, 0x50)
    # The cube's front and back faces, drawn as outlines.
    line = max(1.0 / size, 0.035)
    for (x0, y0, x1, y1) in ((0.14, 0.30, 0.70, 0.86), (0.30, 0.14, 0.86, 0.70)):
        on_x = x0 - line / 2 <= u <= x1 + line / 2 and (abs(v - y0) < line / 2 or abs(v - y1) < line / 2)
        on_y = y0 - line / 2 <= v <= y1 + line / 2 and (abs(u - x0) < line / 2 or abs(u - x1) < line / 2)
        if on_x or on_y:
            colour = (0xA0, 0x40, 0xE0)
    # The four edges that join the faces.
    for (x0, y0) in ((0.14, 0.30), (0.70, 0.30), (0.14, 0.86), (0.70, 0.86)):
        t = min(1.0, max(0.0, ((u - x0) * 0.16 - (v - y0) * 0.16) / (2 * 0.16 * 0.16)))
        if math.hypot(u - (x0 + 0.16 * t), v - (y0 - 0.16 * t)) < line / 2:
            colour = (0xA0, 0x40, 0xE0)
    # The target: a red sphere with a highlight.
    tx, ty, tr = 0.50, 0.50, 0.20
    d = math.hypot(u - tx, v - ty)
    if d <= tr:
        light = max(0.0, 1.0 - math.hypot(u - (tx - 0.07), v - (ty - 0.07)) / tr)
        colour = (min(255, int(0xC0 + 0x3F * light)), int(0x50 * light), int(0x50 * light))
    # The particles: bright dots closing in on the target.
    for (px, py) in ((0.20, 0.22), (0.78, 0.26), (0.80, 0.76), (0.26, 0.80), (0.50, 0.16), (0.86, 0.52)):
        if math.hypot(u - px, v - py) <= max(0.055, 0.75 / size):
            colour = (0xFF, 0xFF, 0x60)
    return colour + (255,)


def document_pixel(x, y, size):
    """A sheet with a folded corner and a small red target on it."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    if not (0.18 <= u <= 0.82 and 0.06 <= v <= 0.94):
        return (0, 0, 0, 0)
    if u + (0.94 - v) > 0.82 - 0.18 + 0.60 and v < 0.30 and u > 0.60:
        return (0, 0, 0, 0)
    edge = 1.2 / size
    if u - 0.18 < edge or 0.82 - u < edge or v - 0.06 < edge or 0.94 - v < edge:
        return (0, 0, 0, 255)
    if math.hypot(u - 0.50, v - 0.58) <= 0.15:
        return (0xFF, 0x00, 0x00, 255)
    return (0xFF, 0xFF, 0xFF, 255)


def palette256():
    """The 16 standard colours, a 6 x 6 x 6 colour cube and a ramp of greys."""
    pal = list(VGA)
    for r in range(6):
        for g in range(6):
            for b in range(6):
                pal.append((r * 51, g * 51, b * 51))
    while len(pal) < 256:
        level = 8 + (len(pal) - 232) * 10
        pal.append((level, level, level))
    return pal[:256]


def nearest(palette, rgb):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - rgb[k]) ** 2 for k in range(3)))


def render(draw, size):
    return [[draw(x, y, size) for x in range(size)] for y in range(size)]


def dib(pixels, bpp, palette):
    """One icon image as a DIB: header (double height), palette, XOR bits, AND mask."""
    size = len(pixels)
    stride = ((size * bpp + 31) // 32) * 4
    xor = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        if bpp == 24:
            for (r, g, b, a) in row:
                line += bytes((b, g, r)) if a else b"\0\0\0"
        else:
            idx = [nearest(palette, p) if p[3] else 0 for p in row]
            if bpp == 8:
                line += bytes(idx)
            else:
                for x in range(0, size, 2):
                    line.append((idx[x] << 4) | (idx[x + 1] if x + 1 < size else 0))
        line.extend(b"\0" * (stride - len(line)))
        xor += line
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        line = bytearray(mask_stride)
        for x, p in enumerate(row):
            if not p[3]:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    colours = len(palette) if bpp <= 8 else 0
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0,
                         len(xor) + len(mask), 0, 0, colours, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette) if colours else b""
    return header + pal + xor + mask


def write_ico(path, images):
    """images: list of (pixels, bpp, palette)."""
    blobs = [dib(p, bpp, pal) for (p, bpp, pal) in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for (p, bpp, pal), blob in zip(images, blobs):
        size = len(p)
        count = len(pal) if bpp == 4 else 0
        out += struct.pack("<BBBBHHII", size % 256, size % 256, count, 0, 1, bpp, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


def write_png(path, pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_icons():
    pal256 = palette256()
    images = []
    for size in (48, 32, 16):
        pixels = render(icon_pixel, size)
        images += [(pixels, 4, VGA), (pixels, 8, pal256), (pixels, 24, [])]
        write_png(os.path.join(HERE, "zarvex-%d.png" % size), pixels)
    write_ico(os.path.join(HERE, "zarvex.ico"), images)
    write_ico(os.path.join(HERE, "document.ico"),
              [(render(document_pixel, size), 4, VGA) for size in (32, 16)])


def write_svg():
    """The application icon's shapes of icon_pixel, at any size: the drawing that desktops
    scale to the sizes the bitmaps do not cover."""
    s = 48.0
    violet = "#a040e0"
    parts = ['<rect width="48" height="48" rx="%g" fill="#101850"/>' % (0.16 * s)]
    for (x0, y0, x1, y1) in ((0.14, 0.30, 0.70, 0.86), (0.30, 0.14, 0.86, 0.70)):
        parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="%s" '
                     'stroke-width="%g"/>' % (x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s,
                                             violet, 0.035 * s))
    for (x0, y0) in ((0.14, 0.30), (0.70, 0.30), (0.14, 0.86), (0.70, 0.86)):
        parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>'
                     % (x0 * s, y0 * s, (x0 + 0.16) * s, (y0 - 0.16) * s, violet, 0.035 * s))
    parts.append('<radialGradient id="lit" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g">'
                 '<stop offset="0" stop-color="#ff5050"/><stop offset="1" stop-color="#c00000"/>'
                 '</radialGradient>' % (0.43 * s, 0.43 * s, 0.20 * s))
    parts.append('<circle cx="%g" cy="%g" r="%g" fill="url(#lit)"/>' % (0.5 * s, 0.5 * s, 0.2 * s))
    for (px, py) in ((0.20, 0.22), (0.78, 0.26), (0.80, 0.76), (0.26, 0.80), (0.50, 0.16), (0.86, 0.52)):
        parts.append('<circle cx="%g" cy="%g" r="%g" fill="#ffff60"/>' % (px * s, py * s, 0.055 * s))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n'
           + "".join("  %s\n" % p for p in parts) + "</svg>\n")
    with open(os.path.join(HERE, "zarvex.svg"), "w") as f:
        f.write(svg)


if __name__ == "__main__":
    write_toolbar()
    write_icons()
    write_svg()
