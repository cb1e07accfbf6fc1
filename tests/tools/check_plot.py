#!/usr/bin/env python3
"""End-to-end runs of zarvex-swarm --plot: the chart is a valid PNG or SVG of the asked size
whose best-cost line falls from left to right for the default run, with --measures the
diversity lies beneath the costs on the same iterations, the trace on standard
output is the same with or without it, bad paths are refused before any output, and a chart
that cannot be written leaves no file behind and an existing one as it was.

Usage: check_plot.py TOOL
"""

import os
import re
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from problems import Problems  # noqa: E402

BEST_COLOUR = '#1f5fbf'       # the best cost's line
GUIDE_COLOUR = '#e06c00'      # the guide's cost's line
DIVERSITY_COLOUR = '#009e73'  # the diversity's line, with --measures


def run(tool, args, **kwargs):
    return subprocess.run([tool] + args, capture_output=True, text=True, check=False, **kwargs)


def png_size(path):
    """(width, height) of a PNG whose chunks and image data are whole, or raises ValueError."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('no PNG signature')
    at, chunks, idat = 8, [], b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack('>I', data[at + 8 + length:at + 12 + length])
        if len(body) != length or zlib.crc32(kind + body) != crc:
            raise ValueError('chunk %r is cut short or damaged' % kind)
        chunks.append(kind)
        if kind == b'IDAT':
            idat += body
        at += 12 + length
    if chunks[0] != b'IHDR' or chunks[-1] != b'IEND':
        raise ValueError('chunks %s' % chunks)
    width, height, depth, colour = struct.unpack('>IIBB', data[16:26])
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    # Each row is a filter byte and its pixels.
    if depth != 8 or len(zlib.decompress(idat)) != height * (1 + width * channels):
        raise ValueError('the image data does not fill %dx%d' % (width, height))
    return width, height


def svg_lines(path):
    """(width, height, {colour: points}) of an SVG: the points of each colour's lines, in the
    chart's pixels, in the order they are drawn."""
    svg = '{http://www.w3.org/2000/svg}'
    root = ET.parse(path).getroot()
    lines = {}
    for group in root.iter(svg + 'g'):
        shift = re.fullmatch(r'matrix\(1,0,0,1,([-\d.e]+),([-\d.e]+)\)', group.get('transform', ''))
        dx, dy = (float(shift.group(1)), float(shift.group(2))) if shift else (0.0, 0.0)
        texts = [p.get('points') for p in group.findall(svg + 'polyline')]
        texts += [p.get('d') for p in group.findall(svg + 'path')]
        for text in texts:
            line = lines.setdefault(group.get('stroke'), [])
            for x, y in re.findall(r'([-\d.e]+),([-\d.e]+)', text):
                point = (float(x) + dx, float(y) + dy)
                if not line or line[-1] != point:
                    line.append(point)
    return root.get('width'), root.get('height'), lines


def main(argv):
    tool = argv[0]
    problems = Problems()
    check = problems.check

    def one_line_error(result, what):
        lines = result.stderr.split('\n')
        return check(len(lines) == 2 and lines[1] == '' and lines[0].startswith('zarvex-swarm: '),
                     '%s: the error is not one line: %r' % (what, result.stderr))

    with tempfile.TemporaryDirectory() as folder:
        def at(name):
            return os.path.join(folder, name)

        trace = run(tool, ['--format', 'jsonl']).stdout

        # A chart of the default run, as PNG and as SVG, in either case of extension.
        for name, size_args, size in [('cost.png', ['--size', '640x400'], (640, 400)),
                                      ('cost.SVG', ['--size=640x400'], (640, 400)),
                                      ('Cost.Png', [], (800, 500)),
                                      ('cost.svg', [], (800, 500))]:
            # Qt draws on its offscreen platform, whatever the environment asks for.
            result = run(tool, ['--format', 'jsonl', '--plot', at(name)] + size_args,
                         env=dict(os.environ, QT_QPA_PLATFORM='no-such-platform'))
            if not check(result.returncode == 0 and result.stderr == '',
                         '%s: status %d, %r' % (name, result.returncode, result.stderr)):
                continue
            check(result.stdout == trace, '%s: the trace differs with a chart' % name)
            if name.lower().endswith('.png'):
                try:
                    actual = png_size(at(name))
                    check(actual == size, '%s: %s, not %s' % (name, actual, size))
                except ValueError as e:
                    check(False, '%s is no valid PNG: %s' % (name, e))
                continue
            width, height, lines = svg_lines(at(name))
            check((width, height) == tuple(str(v) for v in size),
                  '%s: width %s height %s, not %s' % (name, width, height, size))
            best = lines.get(BEST_COLOUR, [])
            check(len(lines.get(GUIDE_COLOUR, [])) == 10, '%s: no line of the guide\'s cost' % name)
            if not check(len(best) == 10,
                         '%s: the best cost\'s line has %d points' % (name, len(best))):
                continue
            xs, ys = [p[0] for p in best], [p[1] for p in best]
            check(all(0 <= x <= size[0] for x in xs) and all(0 <= y <= size[1] for y in ys),
                  '%s: the line leaves the chart: %s' % (name, best))
            check(all(a < b for a, b in zip(xs, xs[1:])),
                  '%s: the line does not run left to right' % name)
            # Down the picture is down the scale: the best cost never rises, and falls a lot.
            check(all(a <= b for a, b in zip(ys, ys[1:])) and ys[-1] - ys[0] > size[1] / 4,
                  '%s: the best cost does not fall from left to right: %s' % (name, ys))

        # With --measures the diversity is drawn beneath the costs, each Step in the column of
        # its costs; without, there is no such line.
        for args, size in [(['--format', 'summary'], (800, 500)),
                           (['--format', 'jsonl', '--size', '1000x700'], (1000, 700))]:
            lines = {}
            for measures in [[], ['--measures']]:
                name = at('measures.svg' if measures else 'costs.svg')
                result = run(tool, args + measures + ['--plot', name])
                if check(result.returncode == 0 and result.stderr == '',
                         '%s: status %d, %r' % (args + measures, result.returncode, result.stderr)):
                    lines[bool(measures)] = svg_lines(name)[2]
            if len(lines) != 2:
                continue
            check(DIVERSITY_COLOUR not in lines[False], '%s: a diversity line without --measures' % args)
            diversity = lines[True].get(DIVERSITY_COLOUR, [])
            best = lines[True].get(BEST_COLOUR, [])
            if not check(len(diversity) == 10 and len(best) == 10,
                         '%s --measures: %d points of diversity, %d of the best cost'
                         % (args, len(diversity), len(best))):
                continue
            # Within half a pixel: the two plot areas are laid out each by its own chart.
            check(all(abs(d[0] - b[0]) < 0.5 for d, b in zip(diversity, best)),
                  '%s --measures: the diversity is not on the costs\' iterations: %s %s'
                  % (args, diversity, best))
            costs = best + lines[True].get(GUIDE_COLOUR, [])
            check(min(d[1] for d in diversity) > max(c[1] for c in costs) and
                  max(d[1] for d in diversity) < size[1],
                  '%s --measures: the diversity is not beneath the costs' % args)

        # Paths that cannot be written are refused before the run, with nothing written.
        os.mkdir(at('folder.png'))
        before = sorted(os.listdir(folder))
        for args in [['--plot', at('cost.jpg')],
                     ['--plot', at('cost')],
                     ['--plot', at('missing/cost.png')],
                     ['--size', '640x400'],
                     ['--plot', at('new.png'), '--size', '640x0']]:
            result = run(tool, args)
            check(result.returncode == 2, '%s: status %d, not 2' % (args, result.returncode))
            check(result.stdout == '', '%s: wrote %r' % (args, result.stdout[:80]))
            one_line_error(result, args)
        check(sorted(os.listdir(folder)) == before,
              'a refused run left files: %s' % os.listdir(folder))

        # What cannot become the chart: refused with one line before the run, as every
        # tool's output is. A folder that takes no files is found by making a file there
        # (root may write where the permissions say no).
        unwritable = [(at('folder.png'), "cannot write '%s': it is a folder" % at('folder.png'))]
        if os.path.isdir('/proc'):
            unwritable.append(('/proc/zarvex-cost.png', "cannot write in the folder '/proc'"))
        if os.geteuid() != 0:  # permissions do not stop root
            os.mkdir(at('locked'), 0o500)
            unwritable.append((at('locked/cost.svg'), "cannot write in the folder '%s'" % at('locked')))
        for path, says in unwritable:
            result = run(tool, ['--format', 'jsonl', '--plot', path])
            check(result.returncode == 1, '%s: status %d, not 1' % (path, result.returncode))
            check(result.stdout == '', '%s: the run went ahead' % path)
            if one_line_error(result, path):
                check(says in result.stderr, '%s: %r' % (path, result.stderr))
            check(not os.path.isfile(path), '%s was written' % path)

        # A write that fails half way, as on a full disk: files may grow to 2 KiB only, and the
        # signal for a larger one is ignored, so that the write itself fails.
        def small_files():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (2048, 2048))

        for name in ['keep.png', 'keep.svg']:
            with open(at(name), 'wb') as f:
                f.write(b'an earlier chart')
            before = sorted(os.listdir(folder))
            result = run(tool, ['--format', 'summary', '--plot', at(name)], preexec_fn=small_files)
            check(result.returncode == 1,
                  '%s: a failed write gave status %d' % (name, result.returncode))
            if one_line_error(result, name):
                check("could not write '%s': File too large" % at(name) in result.stderr,
                      '%s: %r' % (name, result.stderr))
            with open(at(name), 'rb') as f:
                check(f.read() == b'an earlier chart', '%s: the earlier file was changed' % name)
            left = sorted(set(os.listdir(folder)) - set(before))
            check(not left, '%s: a failed write left %s' % (name, left))

        # And without the limit the existing file is replaced by the whole new chart.
        result = run(tool, ['--format', 'summary', '--plot', at('keep.png')])
        check(result.returncode == 0, 'replacing keep.png: status %d' % result.returncode)
        try:
            check(png_size(at('keep.png')) == (800, 500), 'keep.png was not replaced by the chart')
        except ValueError as e:
            check(False, 'keep.png is no valid PNG: %s' % e)

    return problems.report()


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
