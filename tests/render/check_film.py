#!/usr/bin/env python3
"""Films of zarvex-render read back with ffprobe and ffmpeg: a one-iteration film that keeps every
10th tick has ceil(201 / 10) = 21 frames (ticks 0, 10, ..., 200) at the size asked for, at
20 / 10 = 2 frames a second unless --fps says otherwise, and its frames decoded match the PNG
sequence of the same command. Usage: check_film.py ZARVEX_RENDER

How close a decoded frame must be: per frame and per colour channel, the mean absolute
difference from the PNG may be at most 8 (of 255) for MP4 and WebM, and at most 1 for GIF.
MP4 and WebM store yuv420p: one colour sample for each 2 x 2 pixels, so the one-pixel lines
of the cube, the small particles and the text lose colour at their edges (that alone, in a
lossless H.264 film, gives means of about 1 to 5, most in blue), and the encoders' quantisation
adds about 1 more. A GIF keeps every pixel but maps it to a palette of 256 colours made from
the film; a scene drawn in 16-bit colour has barely more, so it comes out nearly exact. One
frame too early or too late would be off by 20 or more (the scene turns 10 degrees): the
bound tells the right frame from its neighbours, which the test checks too."""

import json
import operator
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from environment import without_display  # noqa: E402
from problems import Problems  # noqa: E402

WIDTH, HEIGHT = 320, 240
FRAME_BYTES = WIDTH * HEIGHT * 3
COMMON = ['--iterations', '1', '--every', '10', '--size', '%dx%d' % (WIDTH, HEIGHT), '--rotate',
          '--quiet']
EXPECTED_FRAMES = 21
FILMS = [
    # name, extra options, codec, pixel format, frame rate, bound on the mean difference
    ('film.mp4', [], 'h264', 'yuv420p', '2/1', 8.0),
    ('film.webm', ['--fps', '12.5'], 'vp9', 'yuv420p', '25/2', 8.0),
    ('film.gif', [], 'gif', None, '2/1', 1.0),
]


def decoded(args):
    """The frames ffmpeg decodes from its input, as rgb24 bytes each."""
    raw = subprocess.run(['ffmpeg', '-v', 'error'] + args + ['-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'],
                         capture_output=True, check=True).stdout
    return [raw[i:i + FRAME_BYTES] for i in range(0, len(raw), FRAME_BYTES)]


def mean_differences(a, b):
    """Mean absolute difference per channel (red, green, blue) of two rgb24 frames."""
    n = len(a) // 3
    return [sum(map(abs, map(operator.sub, a[c::3], b[c::3]))) / n for c in range(3)]


def main(argv):
    tool = argv[0]
    problems = Problems()
    check = problems.check
    env = without_display()

    with tempfile.TemporaryDirectory() as scratch:
        frames_dir = os.path.join(scratch, 'frames')
        subprocess.run([tool, '--frames', frames_dir] + COMMON, env=env, check=True)
        names = sorted(os.listdir(frames_dir))
        check(names == ['frame-%06d.png' % (k + 1) for k in range(EXPECTED_FRAMES)],
              'the PNG sequence is %s' % names)
        pictures = decoded(['-i', os.path.join(frames_dir, 'frame-%06d.png')])
        check(len(pictures) == EXPECTED_FRAMES, '%d PNG frames decoded' % len(pictures))
        # The bound must tell a frame from its neighbours.
        neighbours = min(max(mean_differences(pictures[k], pictures[k + 1]))
                         for k in range(len(pictures) - 1))
        check(neighbours > 16.0, 'neighbouring frames differ by only %.2f' % neighbours)

        for name, extra, codec, pixel_format, rate, bound in FILMS:
            film = os.path.join(scratch, name)
            subprocess.run([tool, film] + COMMON + extra, env=env, check=True)
            probe = subprocess.run(
                ['ffprobe', '-v', 'error', '-count_frames', '-select_streams', 'v:0',
                 '-show_entries', 'stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames',
                 '-of', 'json', film], capture_output=True, text=True, check=True)
            stream = json.loads(probe.stdout)['streams'][0]
            seen = (stream['codec_name'], stream['width'], stream['height'],
                    int(stream['nb_read_frames']), stream['r_frame_rate'])
            check(seen == (codec, WIDTH, HEIGHT, EXPECTED_FRAMES, rate),
                  '%s: codec, size, frames, rate are %s' % (name, seen))
            if pixel_format:
                check(stream['pix_fmt'] == pixel_format, '%s: pixel format %s' % (name, stream['pix_fmt']))

            films = decoded(['-i', film])
            check(len(films) == len(pictures), '%s: %d frames decoded' % (name, len(films)))
            worst = [0.0, 0.0, 0.0]
            for k, (picture, frame) in enumerate(zip(pictures, films)):
                differences = mean_differences(picture, frame)
                worst = [max(w, d) for w, d in zip(worst, differences)]
                check(max(differences) <= bound, '%s: frame %d is off by %s, more than %.1f'
                      % (name, k + 1, ['%.2f' % d for d in differences], bound))
            print('%s: worst mean difference per channel (r, g, b): %s' % (name, ['%.2f' % w for w in worst]))

    return problems.report()


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
