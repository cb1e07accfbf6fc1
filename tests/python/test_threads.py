"""Threads and forks: what hung or mixed runs each runs in a child interpreter with a time
limit, so that a hang fails the test instead of holding up the whole run."""

import subprocess
import sys
import textwrap
import threading

import numpy as np
import pytest

import zarvex


def child(code, timeout=120):
    try:
        run = subprocess.run([sys.executable, '-c', textwrap.dedent(code)], capture_output=True,
                             text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        pytest.fail('the child hung for %d s' % timeout)
    assert run.returncode == 0, run.stderr
    return run.stdout.split()


@pytest.mark.parametrize('work', [
    'zarvex.Swarm(20, 3, seed=s).run(200)',
    'zarvex.Swarm(20, 3, seed=s).positions',
])
def test_threads_before_numpy_is_imported_do_not_hang(work):
    # The first thread to make an array must not import numpy while another waits for it.
    said = child('''
        import sys
        import zarvex
        from concurrent.futures import ThreadPoolExecutor
        with ThreadPoolExecutor(4) as pool:
            done = list(pool.map(lambda s: len(%s), range(8)))
        print(len(done))
    ''' % work, timeout=60)
    assert said == ['8']


FORKED = '''
    import multiprocessing
    import zarvex

    def child(answers):
        for draw in (lambda: zarvex.Swarm(5, 2).frame(size=(32, 24)).shape,
                     lambda: zarvex.film(%r, iterations=1, size=(32, 24)).frames):
            try:
                answers.put(str(draw()).replace(' ', ''))
            except RuntimeError as e:
                answers.put('refused' if 'forked' in str(e) and 'spawn' in str(e) else repr(e))

    if __name__ == '__main__':
        if %r:
            zarvex.Swarm().frame(size=(64, 48))
        fork = multiprocessing.get_context('fork')
        answers = fork.Queue()
        process = fork.Process(target=child, args=(answers,))
        process.start()
        process.join(60)
        print(process.exitcode, answers.get(timeout=1), answers.get(timeout=1))
'''


@pytest.mark.parametrize('parent_drew,said', [
    (True, ['0', 'refused', 'refused']),
    (False, ['0', '(24,32,3)', '201']),
])
def test_a_forked_child_draws_or_refuses_at_once(tmp_path, parent_drew, said):
    assert child(FORKED % (str(tmp_path / 'child.gif'), parent_drew), timeout=90) == said


def test_any_thread_draws_the_frames_the_first_thread_draws(tmp_path):
    # In a child: a GL error stops all drawing in its process for good.
    said = child('''
        import numpy as np, zarvex
        from concurrent.futures import ThreadPoolExecutor

        def draw(seed):
            swarm = zarvex.Swarm(30, 4, seed=seed)
            swarm.run(2)
            return swarm.frame(size=(96, 64), tick=50)

        alone = [draw(seed) for seed in range(4)]
        for workers in (1, 1, 3):
            with ThreadPoolExecutor(workers) as pool:
                again = list(pool.map(draw, range(4)))
            print(all(np.array_equal(a, b) for a, b in zip(alone, again)))
        film = ThreadPoolExecutor(1).submit(zarvex.film, %r, iterations=1, size=(32, 24)).result()
        print(film.frames)
    ''' % str(tmp_path / 'thread.gif'))
    assert said == ['True', 'True', 'True', '201']


def test_one_swarm_is_used_by_one_thread_at_a_time():
    swarm = zarvex.Swarm(20, 3)
    inside, release = threading.Event(), threading.Event()
    seen = []

    def callback(s, step):
        if step.iteration == 2:
            seen.append(s.frame(size=(32, 24)).shape)  # the run's own thread may draw it
            with pytest.raises(RuntimeError, match='callback may look at its swarm'):
                s.step()
            inside.set()
            release.wait(30)

    runner = threading.Thread(target=lambda: seen.append(len(swarm.run(5, callback=callback))))
    runner.start()
    assert inside.wait(30)
    try:
        for use in (swarm.step, lambda: swarm.run(3), swarm.reset, swarm.frame):
            with pytest.raises(RuntimeError, match='the swarm is busy in another thread'):
                use()
    finally:
        release.set()
        runner.join(30)
    assert seen == [(24, 32, 3), 5] and swarm.iteration == 5
    alone = zarvex.Swarm(20, 3)
    alone.run(5)
    assert alone.positions.tobytes() == swarm.positions.tobytes()
    # Once the run is over, any thread may have it.
    swarm.step()
    assert swarm.iteration == 6


def test_a_reader_in_another_thread_sees_the_swarm_between_two_steps():
    # A run without a callback steps with the GIL let go; a read from another thread meanwhile
    # waits for the step under way and shows the swarm after a whole one.
    swarm = zarvex.Swarm(20_000, 5, seed=2)
    start = swarm.positions
    runs = []
    runner = threading.Thread(target=lambda: runs.append(swarm.run(100, positions=True)))
    seen = []
    runner.start()
    while runner.is_alive():
        seen.append(swarm.positions)
    runner.join()
    history = runs[0]
    whole = {start.tobytes()} | {row.tobytes() for row in history.positions}
    assert len(seen) > 10 and all(read.tobytes() in whole for read in seen)
    assert swarm.positions.tobytes() == history.positions[-1].tobytes()
