#!/usr/bin/env python3
"""Draws the swarm view at the same moments on Linux (zarvex-render, the headless backend)
and on Windows (the Win32 backend under Wine) and compares the frames.

Outside the labels the frames must match pixel for pixel once the Windows frame is taken to
the Linux frame's colour depth: the view asks for 16-bit colour, which the headless backend
gives as 5-6-5, dithered, while Wine gives 24 bits. So each channel must be the Linux value
at that depth, or one step of that depth from it where the dithering moved it. The labels'
glyphs come from different font rasterisers, so for them only the places are compared: the
labels of one frame start where those of the other start. A label's text is depth-tested at
its raster position, so a label that sits just behind its sphere may show on one side and not
the other (the depth buffers differ too); a few of those are allowed, and named.

Usage: check_frames.py ZARVEX-RENDER WINDOWS-DUMP-COMMAND...
"""

import os
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 400, 300
# (moment, its ticks, rotating, trail length)
MOMENTS = [('0:0', 0, False, 0), ('1:100', 201 + 100, False, 0),
           ('0:0', 0, True, 0), ('1:100', 201 + 100, True, 0),
           ('12:100', 12 * 201 + 100, True, 10)]
WHITE = (255, 255, 255)   # the labels' colour, which nothing else in the scene reaches
LABEL_MARGIN = 2          # pixels around a glyph that its edges may touch
WORD_GAP = 8              # glyphs closer than this belong to one label (a space is narrower)
PLACE_TOLERANCE = 2       # pixels a label's start may move between rasterisers
SMALLEST_LABEL = 12       # white pixels; fewer are translucent spheres adding up to white
UNMATCHED_LABELS = 0.1    # the share of labels that may show on one side only


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    parts = data.split(b'\n', 3)
    if parts[0] != b'P6' or parts[2] != b'255':
        raise ValueError('%s is no 8-bit binary PPM' % path)
    width, height = map(int, parts[1].split())
    pixels = parts[3]
    if len(pixels) != width * height * 3:
        raise ValueError('%s is cut short' % path)
    return width, height, pixels


def channel_bits(values):
    """The fewest bits per channel that hold every value as GL widens them to 8 bits."""
    for bits in (5, 6, 8):
        if all(widen(narrow(v, bits), bits) == v for v in values):
            return bits
    return 8


def narrow(value, bits):
    top = (1 << bits) - 1
    return (value * top + 127) // 255


def widen(value, bits):
    return value if bits == 8 else (value << (8 - bits)) | (value >> (2 * bits - 8))


def label_starts(white, width, height):
    """(left, bottom) of each label: white pixels joined across gaps narrower than a space."""
    seen = set()
    starts = []
    for start in sorted(white):
        if start in seen:
            continue
        stack, cluster = [start], []
        seen.add(start)
        while stack:
            x, y = stack.pop()
            cluster.append((x, y))
            for dx in range(-WORD_GAP, WORD_GAP + 1):
                for dy in (-1, 0, 1):
                    n = (x + dx, y + dy)
                    if n in white and n not in seen:
                        seen.add(n)
                        stack.append(n)
        if len(cluster) >= SMALLEST_LABEL:
            starts.append((min(p[0] for p in cluster), max(p[1] for p in cluster)))
    return sorted(starts)


def compare(linux, windows):
    width, height, a = linux
    w2, h2, b = windows
    if (width, height) != (w2, h2):
        return ['sizes differ: Linux %dx%d, Windows %dx%d' % (width, height, w2, h2)]
    problems = []
    rgb = lambda d, i: (d[i], d[i + 1], d[i + 2])
    bits = [channel_bits(set(a[c::3])) for c in range(3)]
    white_a = {(i // 3 % width, i // 3 // width) for i in range(0, len(a), 3) if rgb(a, i) == WHITE}
    white_b = {(i // 3 % width, i // 3 // width) for i in range(0, len(b), 3) if rgb(b, i) == WHITE}
    labels = set()
    for x, y in white_a | white_b:
        for dx in range(-LABEL_MARGIN, LABEL_MARGIN + 1):
            for dy in range(-LABEL_MARGIN, LABEL_MARGIN + 1):
                labels.add((x + dx, y + dy))

    differ, compared = [], 0
    for i in range(0, len(a), 3):
        place = (i // 3 % width, i // 3 // width)
        if place in labels:
            continue
        compared += 1
        if any(abs(narrow(b[i + c], bits[c]) - narrow(a[i + c], bits[c])) > (bits[c] < 8)
               or widen(narrow(a[i + c], bits[c]), bits[c]) != a[i + c] for c in range(3)):
            differ.append((place, rgb(a, i), rgb(b, i)))
    if differ:
        problems.append('%d of %d pixels outside the labels differ, e.g. %s' %
                        (len(differ), compared, differ[:5]))

    starts_a, starts_b = label_starts(white_a, width, height), label_starts(white_b, width, height)
    near = lambda p, qs: any(abs(p[0] - q[0]) <= PLACE_TOLERANCE and abs(p[1] - q[1]) <= PLACE_TOLERANCE
                             for q in qs)
    lost = [p for p in starts_a if not near(p, starts_b)]
    found = [p for p in starts_b if not near(p, starts_a)]
    if not starts_a:
        problems.append('the Linux frame shows no label at all')
    if len(lost) + len(found) > UNMATCHED_LABELS * max(len(starts_a), 1):
        problems.append('labels in other places: only on Linux %s, only on Windows %s' % (lost, found))
    elif lost or found:
        print('  (one side only, hidden by depth: Linux %s, Windows %s)' % (lost, found))
    return problems, compared, bits, len(starts_a)


def main(argv):
    render, dump = argv[0], argv[1:]
    if not os.access(render, os.X_OK):
        print('no Linux build of zarvex-render at %s: build the release preset first' % render)
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for at, ticks, rotate, trails in MOMENTS:
            name = 'at %s%s%s' % (at, ' rotating' if rotate else '',
                                  ' with trails of %d' % trails if trails else '')
            png, linux_ppm = os.path.join(tmp, 'linux.png'), os.path.join(tmp, 'linux.ppm')
            windows_ppm = os.path.join(tmp, 'windows.ppm')
            turn = (['--rotate'] if rotate else []) + (['--trails', str(trails)] if trails else [])
            for command in ([render, png, '--size', '%dx%d' % (WIDTH, HEIGHT), '--at', at] + turn,
                            ['convert', png, linux_ppm],
                            dump + [windows_ppm, str(WIDTH), str(HEIGHT), str(ticks)] + turn):
                # Into a file, not a pipe: a helper Wine starts may hold a pipe open long after.
                with open(os.path.join(tmp, 'errors'), 'w+') as errors:
                    run = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=errors, timeout=120, check=False)
                    errors.seek(0)
                    if run.returncode != 0:
                        print('%s: %s failed: %s' % (name, os.path.basename(command[0]),
                                                     errors.read().strip()))
                        return 1
            result = compare(read_ppm(linux_ppm), read_ppm(windows_ppm))
            if isinstance(result, list):
                problems = result
            else:
                problems, compared, bits, labels = result
            if problems:
                failed += 1
                for p in problems:
                    print('%s: %s' % (name, p))
            else:
                print('%s: %d pixels outside the labels the same (at %s bits per channel), '
                      '%d labels in the same places' % (name, compared, '-'.join(map(str, bits)), labels))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
