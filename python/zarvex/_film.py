"""Films of the swarm's view, made by zarvex-render's own film job through ffmpeg."""

import base64
import html
import os
import urllib.request
import warnings

from . import _zarvex

_KINDS = {'.mp4': 'video/mp4', '.webm': 'video/webm', '.gif': 'image/gif'}


class Film:
    """A film written to `path`; a notebook cell that ends with one plays it.

    A small film is embedded in the notebook, a large one is linked by its path (relative to
    the working folder, the notebook's own when Jupyter started the kernel), so that a notebook
    does not carry megabytes of film. `embed` chooses: True always embeds, False always links,
    None (the default) embeds films of at most EMBED_LIMIT bytes.
    """

    EMBED_LIMIT = 2 << 20

    def __init__(self, path, frames, embed=None):
        self.path = path
        self.frames = frames
        self.embed = embed

    def __repr__(self):
        return '<zarvex.Film %s, %d frames>' % (self.path, self.frames)

    def _embedded(self):
        if self.embed is None:
            return os.path.getsize(self.path) <= self.EMBED_LIMIT
        return bool(self.embed)

    def _repr_html_(self):
        kind = _KINDS[os.path.splitext(self.path)[1].lower()]
        if self._embedded():
            with open(self.path, 'rb') as f:
                data = base64.b64encode(f.read()).decode('ascii')
            source = 'data:%s;base64,%s' % (kind, data)
        else:
            where = os.path.abspath(self.path)
            if where.startswith(os.getcwd() + os.sep):
                where = os.path.relpath(where)
            source = html.escape(urllib.request.pathname2url(where), quote=True)
        if kind == 'image/gif':
            return '<img src="%s">' % source
        return '<video controls loop autoplay muted src="%s"></video>' % source


def _progress_bar(total):
    # tqdm.auto warns, as it is imported, that a notebook without ipywidgets gets its text
    # bar; the text bar is fine.
    with warnings.catch_warnings():
        warnings.simplefilter('ignore')
        try:
            from tqdm.auto import tqdm
        except ImportError:
            return None
        return tqdm(total=total, unit='frame', desc='film')


def film(path, iterations=_zarvex.DEFAULT_FILM_ITERATIONS, fps=_zarvex.WINDOW_FPS,
         size=_zarvex.DEFAULT_FRAME_SIZE, turning=False, seed=_zarvex.DEFAULT_SEED,
         particles=_zarvex.DEFAULT_PARTICLES, targets=_zarvex.DEFAULT_TARGETS,
         space=_zarvex.DEFAULT_SPACE, progress=True, embed=None,
         inertia=_zarvex.DEFAULT_INERTIA, cognitive=_zarvex.DEFAULT_COGNITIVE,
         social=_zarvex.DEFAULT_SOCIAL, max_speed=_zarvex.DEFAULT_MAX_SPEED, trails=0):
    """Makes an MP4, WebM or GIF film of `iterations` iterations of a swarm, 201 frames an
    iteration, and returns a Film. Nothing is left at `path` unless the film is whole, even
    when the film is interrupted (Ctrl+C) or the process is killed (SIGTERM, SIGHUP), which
    then ends as the signal would have.

    The swarm moves by the rules inertia, cognitive, social and max_speed, as zarvex.Swarm's
    do; trails=N (0 to 100) draws each particle's path through the ends of its last N moves,
    as zarvex-render --trails N does. progress=False draws no progress bar (one is drawn when tqdm is installed); `embed`
    chooses how a notebook shows the film (see Film).
    """
    from . import _flag, _real, _rules, _shape, _size, _whole
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError('path must be a file name, not %s' % type(path).__name__)
    path = os.fspath(path)
    suffix = os.path.splitext(path)[1].lower()
    if suffix not in _KINDS:
        raise ValueError('path must end in .mp4, .webm or .gif, not %r' % path)
    width, height = _size(size)
    progress = _flag('progress', progress)
    if embed is not None and not isinstance(embed, bool):
        raise TypeError('embed must be True, False or None, not %s' % type(embed).__name__)
    # Each keyword's type is checked in the order the film has always checked them.
    iterations = _whole('iterations', iterations)
    fps = _real('fps', fps)
    seed = _whole('seed', seed)
    particles, targets, space = _shape(particles, targets, space)
    turning = _flag('turning', turning)
    inertia, cognitive, social, max_speed = _rules(inertia, cognitive, social, max_speed)
    trails = _whole('trails', trails)

    bar = None
    done = [0]

    def advance(frames, total):
        nonlocal bar
        if bar is None and progress:
            bar = _progress_bar(total)
        if bar is not None:
            bar.update(frames - done[0])
        done[0] = frames

    try:
        _zarvex._film(path, iterations, fps, width, height, turning, seed, particles, targets,
                      space, inertia, cognitive, social, max_speed, trails, advance)
    finally:
        if bar is not None:
            bar.close()
    return Film(path, done[0], embed)
