#!/usr/bin/env python3
"""The Python module against the tools it stands beside, on the same work:
run(20000) without positions, and 20000 calls of step(), against zarvex-swarm --format summary
--iterations 20000, a still by frame() against zarvex-render --at, and a 603-frame 800x600 film
against the tool's.
Each figure is the best of a few runs, in wall-clock seconds; the module's include what a
notebook pays (making the swarm, GL's start for the first frame).

Usage (from a release build; standard error carries the films' progress bars):
  PYTHONPATH=build/release/python /usr/bin/python3 bench/python_bench.py build/release 2>/dev/null
"""

import os
import subprocess
import sys
import tempfile
import time


def best(repeats, work):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def row(name, module, tool):
    print('%-44s %9.3f s %9.3f s %7.2fx' % (name, module, tool, module / tool))


def main(build):
    import zarvex
    swarm_tool = os.path.join(build, 'tools/zarvex-swarm/zarvex-swarm')
    render_tool = os.path.join(build, 'tools/zarvex-render/zarvex-render')
    quiet = dict(stdout=subprocess.DEVNULL, check=True)
    print('%-44s %11s %11s %8s' % ('work', 'module', 'tool', 'ratio'))

    summary = best(5, lambda: subprocess.run([swarm_tool, '--format', 'summary',
                                              '--iterations', '20000'], **quiet))
    row('run(20000), summary of 20000 steps', best(5, lambda: zarvex.Swarm().run(20000)), summary)

    def steps():
        step = zarvex.Swarm().step
        for _ in range(20000):
            step()

    row('20000 x step(), one call a step', best(5, steps), summary)

    with tempfile.TemporaryDirectory() as scratch:
        still = os.path.join(scratch, 'still.png')

        def frame():
            swarm = zarvex.Swarm()
            swarm.run(3)
            swarm.frame(size=(800, 600), tick=100, turning=True)

        row('still at 3:100, 800x600, turning',
            best(5, frame),
            best(5, lambda: subprocess.run([render_tool, '--quiet', '--rotate', '--at', '3:100',
                                            still], **quiet)))

        film = os.path.join(scratch, 'film.mp4')
        row('film, 603 frames 800x600 MP4, turning',
            best(2, lambda: zarvex.film(film, iterations=3, turning=True)),
            best(2, lambda: subprocess.run([render_tool, '--quiet', '--rotate', '--iterations', '3',
                                            film], **quiet)))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'build/release')
