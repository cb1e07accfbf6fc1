"""Films of the swarm's view, made by zarvex-render's own film job through ffmpeg."""

import base64
import os
import warnings

from . import _zarvex

_KINDS = {'.mp4': 'video/mp4', '.webm': 'video/webm', '.gif': 'image/gif'}


class Film:
    """A film written to `path`; a notebook cell that ends with one plays it."""

    def __init__(self, path, frames):
        self.path = path
        self.frames = frames

    def __repr__(self):
        return '<zarvex.Film %s, %d frames>' % (self.path, self.frames)

    def _repr_html_(self):
        kind = _KINDS[os.path.splitext(self.path)[1].lower()]
        with open(self.path, 'rb') as f:
            data = base64.b64encode(f.read()).decode('ascii')
        source = 'data:%s;base64,%s' % (kind, data)
        if kind == 'image/gif':
            return '<img src="%s">' % source
        return '<video controls loop autoplay muted src="%s"></video>' % source


def _progress_bar(total):
    try:
        from tqdm.auto import tqdm
    except ImportError:
        return None
    # Without ipywidgets tqdm.auto falls back to its text bar, saying so; the text bar is fine.
    with warnings.catch_warnings():
        warnings.simplefilter('ignore')
        return tqdm(total=total, unit='frame', desc='film')


def film(path, iterations=3, fps=20, size=(800, 600), turning=False, seed=1,
         particles=200, targets=30, space=2.0):
    """Makes an MP4, WebM or GIF film of `iterations` iterations of a swarm, 201 frames an
    iteration, and returns a Film. Nothing is left at `path` unless the film is whole."""
    from . import _flag, _real, _size, _whole
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError('path must be a file name, not %s' % type(path).__name__)
    path = os.fspath(path)
    suffix = os.path.splitext(path)[1].lower()
    if suffix not in _KINDS:
        raise ValueError('path must end in .mp4, .webm or .gif, not %r' % path)
    width, height = _size(size)
    arguments = [
        '--iterations', str(_whole('iterations', iterations)),
        '--fps', repr(_real('fps', fps)),
        '--size', '%dx%d' % (width, height),
        '--seed', str(_whole('seed', seed)),
        '--particles', str(_whole('particles', particles)),
        '--targets', str(_whole('targets', targets)),
        '--space', repr(_real('space', space)),
        '--quiet',
    ]
    if _flag('turning', turning):
        arguments.append('--rotate')
    arguments += ['--', path]

    bar = None
    done = [0]

    def progress(frames, total):
        nonlocal bar
        if bar is None:
            bar = _progress_bar(total)
        if bar is not None:
            bar.update(frames - done[0])
        done[0] = frames

    try:
        _zarvex._film(arguments, progress)
    finally:
        if bar is not None:
            bar.close()
    return Film(path, done[0])
