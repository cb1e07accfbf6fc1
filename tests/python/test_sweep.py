"""Studies of many swarms on real Dask clusters on the loopback: every number that of
Swarm(...).run() one run at a time, whatever the workers, the grouping, a worker's death or
Ctrl+C; bad grids refused before anything starts; the command line and its files."""

import os
import pty
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

import numpy as np
import pandas as pd
import psutil
import pytest
from distributed import Client, LocalCluster

import zarvex
from zarvex import _sweep_runs
from zarvex._sweep_command import _parser
from zarvex._sweep_grid import Grid, swarm_keywords

PYTHON = sys.executable


def expected(iterations, settings, seeds):
    """Each run done here with the public swarm, one after another: the study's oracle."""
    rows, curves = [], []
    for setting in settings:
        for seed in seeds:
            history = zarvex.Swarm(**setting, seed=seed).run(iterations)
            best = history.best_cost
            final = np.float64(best[-1])
            near = np.flatnonzero(best.astype(np.float64) <= final + abs(final) / 100)[0]
            rows.append(dict(setting, seed=seed, final_best_cost=best[-1],
                             final_guide_cost=history.guide_cost[-1],
                             iteration_within_1pct=int(history.iteration[near])))
            curves.append(best)
    return pd.DataFrame(rows), np.array(curves, np.float32)


def missing_as_none(values):
    """A column's values, each missing one (None, or NaN in pandas' float columns) as None."""
    return [None if pd.isna(value) else value for value in values]


def assert_same_as_runs(study, iterations, settings, seeds, keep_all=True):
    runs, curves = expected(iterations, settings, seeds)
    for column in runs.columns:
        ours, theirs = study.runs[column].to_numpy(), runs[column].to_numpy()
        if column.endswith('_cost'):
            assert ours.dtype == np.float32 and ours.tobytes() == theirs.astype(np.float32).tobytes(), column
        else:
            assert missing_as_none(ours) == missing_as_none(theirs), column
    assert (study.runs['seconds'] > 0).all()
    if keep_all:
        assert study.best_cost.dtype == np.float32
        assert study.best_cost.tobytes() == curves.tobytes()
    else:
        assert study.best_cost is None


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def end_group(process, grace=10):
    """Ends a process started in a session of its own, and everything it started."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(grace)
        except subprocess.TimeoutExpired:
            pass
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def session_members(sid):
    members = []
    for p in psutil.process_iter(['pid']):
        try:
            if os.getsid(p.pid) == sid:
                members.append(p.pid)
        except (ProcessLookupError, PermissionError):
            pass
    return members


def dask_program(name):
    """dask-scheduler or `dask scheduler`, whichever this Dask installs."""
    program = shutil.which('dask-' + name)
    return [program] if program else [shutil.which('dask'), name]


class Processes:
    """Processes a test starts, each in a session of its own, all ended however it ends."""

    def __init__(self, folder):
        self.folder, self.started = folder, []

    def start(self, args, name):
        log = open(os.path.join(self.folder, name + '.log'), 'wb')
        process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        self.started.append(process)
        return process

    def end(self):
        for process in reversed(self.started):
            end_group(process)


@pytest.fixture(scope='module')
def scheduler(tmp_path_factory):
    """A scheduler and two workers started as programs, as on a real cluster."""
    processes = Processes(str(tmp_path_factory.mktemp('cluster')))
    address = 'tcp://127.0.0.1:%d' % free_port()
    try:
        processes.start(dask_program('scheduler') + ['--host', '127.0.0.1', '--port',
                        address.rsplit(':', 1)[1], '--no-dashboard',
                        '--dashboard-address', '127.0.0.1:0'], 'scheduler')
        workers = [processes.start(dask_program('worker') + [address, '--nthreads', '1',
                                   '--no-nanny', '--no-dashboard', '--host', '127.0.0.1'],
                                   'worker%d' % i) for i in range(2)]
        with Client(address, timeout=60, set_as_default=False) as client:
            client.wait_for_workers(2, timeout=120)
            yield address, client, processes, workers
    finally:
        processes.end()


@pytest.fixture(scope='module')
def local_study():
    """A study on a LocalCluster of two worker processes."""
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host='127.0.0.1',
                      dashboard_address=None,
                      scheduler_kwargs={'dashboard_address': '127.0.0.1:0'}) as cluster, \
            Client(cluster, set_as_default=False) as client:
        study = zarvex.sweep(150, seeds=range(5), particles=[20, 90], space=[2.0, 3.5],
                             client=client, progress=False)
    return study


LOCAL_SETTINGS = [dict(particles=p, space=s) for p in (20, 90) for s in (2.0, 3.5)]


def test_a_local_cluster_of_two_workers_gives_the_numbers_of_runs_one_at_a_time(local_study):
    assert_same_as_runs(local_study, 150, LOCAL_SETTINGS, range(5))
    # Every keyword the swarm takes is a column, the ones not given at their defaults.
    assert list(local_study.runs.columns) == [
        'particles', 'space', 'targets', 'inertia', 'cognitive', 'social', 'max_speed', 'seed',
        'final_best_cost', 'final_guide_cost', 'iteration_within_1pct', 'seconds']
    assert (local_study.runs['targets'] == 30).all()
    assert (local_study.runs[['inertia', 'cognitive', 'social']] == [0.0, 2.0, 2.0]).all().all()
    assert local_study.runs['max_speed'].isna().all()


def test_summary_and_plot_show_each_setting(local_study):
    summary = local_study.summary()
    assert summary.index.names == ['particles', 'space']
    assert list(summary.columns) == ['count', 'median', 'q1', 'q3', 'min', 'max']
    runs = local_study.runs
    for setting in LOCAL_SETTINGS:
        costs = runs[(runs.particles == setting['particles']) &
                     (runs.space == setting['space'])].final_best_cost.to_numpy(np.float64)
        row = summary.loc[(setting['particles'], setting['space'])]
        assert row['count'] == 5
        np.testing.assert_allclose(
            [row['median'], row['q1'], row['q3'], row['min'], row['max']],
            [np.median(costs), *np.percentile(costs, [25, 75]), costs.min(), costs.max()],
            rtol=1e-6)
    html = local_study._repr_html_()
    assert '<table' in html and 'q3' in html

    import matplotlib
    matplotlib.use('Agg')
    ax = local_study.plot()
    labels = [t.get_text() for t in ax.get_legend().get_texts()]
    assert labels == ['particles=20, space=2.0', 'particles=20, space=3.5',
                      'particles=90, space=2.0', 'particles=90, space=3.5']
    # The median line of each setting, over every iteration.
    first = local_study.best_cost[:5]
    np.testing.assert_array_equal(ax.get_lines()[0].get_ydata(), np.median(first, axis=0))
    assert len(ax.get_lines()[0].get_xdata()) == 150


def test_runs_and_best_costs_read_back_as_the_same_numbers(local_study, tmp_path):
    local_study.to_csv(tmp_path / 'runs.csv')
    back = pd.read_csv(tmp_path / 'runs.csv', float_precision='round_trip',
                       dtype={'final_best_cost': np.float32, 'final_guide_cost': np.float32})
    for column in local_study.runs.columns:
        assert missing_as_none(back[column]) == missing_as_none(local_study.runs[column]), column
    local_study.save_best_cost(tmp_path / 'best.npy')
    assert np.load(tmp_path / 'best.npy').tobytes() == local_study.best_cost.tobytes()


def test_the_default_cluster_is_started_for_the_study_and_closed_after():
    before = {p.pid for p in psutil.Process().children(recursive=True)}
    settings = [dict(particles=10), dict(particles=30)]
    study = zarvex.sweep(60, seeds=[4, 9, 2], particles=[10, 30], progress=False)
    assert_same_as_runs(study, 60, settings, [4, 9, 2])
    deadline = time.monotonic() + 30
    while {p.pid for p in psutil.Process().children(recursive=True)} - before:
        assert time.monotonic() < deadline, 'the workers outlived the study'
        time.sleep(0.2)


def test_a_scheduler_address_with_one_run_a_task_and_final_values_only(scheduler, monkeypatch):
    address = scheduler[0]
    monkeypatch.setattr(_sweep_runs, 'TASK_SECONDS', 1e-9)
    settings = [dict(particles=40, targets=t) for t in (5, 30)]
    study = zarvex.sweep(80, seeds=range(4), particles=40, targets=[5, 30], client=address,
                         keep='final', progress=False)
    assert_same_as_runs(study, 80, settings, range(4), keep_all=False)
    assert study.settings == ['particles', 'targets']
    with pytest.raises(ValueError, match="keep='final'"):
        study.plot()


def test_a_study_of_the_rules_keeps_no_speed_limit_as_a_setting_of_its_own(scheduler):
    settings = [dict(inertia=w, max_speed=v) for w in (0.0, 0.6) for v in (None, 0.02)]
    study = zarvex.sweep(60, seeds=range(3), inertia=[0.0, 0.6], max_speed=[None, 0.02],
                         client=scheduler[0], progress=False)
    assert_same_as_runs(study, 60, settings, range(3))
    summary = study.summary()
    assert summary['count'].tolist() == [3, 3, 3, 3]
    assert missing_as_none(summary.index.get_level_values('max_speed')) == [None, 0.02, None, 0.02]
    import matplotlib
    matplotlib.use('Agg')
    labels = [t.get_text() for t in study.plot().get_legend().get_texts()]
    assert labels == ['inertia=0.0, max_speed=None', 'inertia=0.0, max_speed=0.02',
                      'inertia=0.6, max_speed=None', 'inertia=0.6, max_speed=0.02']
    assert '4 settings' in repr(study)


def test_killing_a_worker_in_the_middle_of_a_study_changes_no_number(scheduler, tmp_path):
    address, client, processes, _ = scheduler
    doomed = processes.start(dask_program('worker') + [address, '--nthreads', '1', '--no-nanny',
                             '--no-dashboard', '--host', '127.0.0.1', '--name', 'doomed'],
                             'doomed')
    client.wait_for_workers(3, timeout=120)
    killed = []

    def kill_once_it_works():
        # Once the third worker holds tasks of the study, it dies without a word.
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and not killed:
            info = client.scheduler_info()['workers']
            working = client.processing()
            for worker, details in info.items():
                if details.get('name') == 'doomed' and working.get(worker):
                    os.killpg(doomed.pid, signal.SIGKILL)
                    killed.append(len(working[worker]))
                    return
            time.sleep(0.02)

    killer = threading.Thread(target=kill_once_it_works)
    killer.start()
    try:
        settings = [dict(particles=p) for p in (100, 150)]
        study = zarvex.sweep(1500, seeds=range(12), particles=[100, 150], client=address,
                             progress=False)
    finally:
        killed.append(None)
        killer.join()
    assert killed[0] is not None and killed[0] > 0, 'the third worker was never killed at work'
    assert doomed.wait(10) == -signal.SIGKILL
    assert_same_as_runs(study, 1500, settings, range(12))


def test_a_worker_that_cannot_import_zarvex_is_named_before_any_task(scheduler):
    address, client, processes, _ = scheduler
    env = {k: v for k, v in os.environ.items() if k != 'PYTHONPATH'}
    if subprocess.run([PYTHON, '-c', 'import zarvex'], env=env, cwd='/',
                      capture_output=True).returncode == 0:
        pytest.skip('zarvex is installed where every python finds it')
    bare = subprocess.Popen(dask_program('worker') + [address, '--nthreads', '1', '--no-nanny',
                            '--no-dashboard', '--host', '127.0.0.1', '--name', 'bare'],
                            env=env, cwd='/', stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        client.wait_for_workers(3, timeout=120)
        with pytest.raises(RuntimeError, match='cannot import zarvex: install python3-zarvex'):
            zarvex.sweep(10, seeds=range(2), client=address, progress=False)
    finally:
        end_group(bare)
    deadline = time.monotonic() + 60
    while len(client.scheduler_info()['workers']) > 2:
        assert time.monotonic() < deadline
        time.sleep(0.1)


CHILD_STUDY = """
import zarvex
zarvex.sweep(20000, seeds=range(200), particles=[200, 300], progress=False)
print('finished')
"""


@pytest.mark.parametrize('whom', ['the terminal group', 'the python process'])
def test_ctrl_c_stops_a_study_and_leaves_no_process(whom):
    child = subprocess.Popen([PYTHON, '-c', CHILD_STUDY], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, start_new_session=True,
                             # Ctrl+C must reach Python, whatever the test runner was started with.
                             preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        deadline = time.monotonic() + 120
        while len([p for p in psutil.Process(child.pid).children(recursive=True)
                   if 'dask_worker' in ' '.join(p.cmdline())]) < 2:
            assert child.poll() is None and time.monotonic() < deadline, 'no workers started'
            time.sleep(0.1)
        time.sleep(3)  # the workers are at their first tasks
        if whom == 'the terminal group':
            os.killpg(child.pid, signal.SIGINT)
        else:
            child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=60)
        assert 'finished' not in out
        assert child.returncode == -signal.SIGINT and 'KeyboardInterrupt' in err, err[-2000:]
        deadline = time.monotonic() + 30
        while session_members(child.pid):
            assert time.monotonic() < deadline, 'left behind: %s' % session_members(child.pid)
            time.sleep(0.2)
    finally:
        end_group(child)


class SilentListener:
    """A port that takes connections and never says a word."""

    def __enter__(self):
        self.socket = socket.socket()
        self.socket.bind(('127.0.0.1', 0))
        self.socket.listen(8)
        return 'tcp://127.0.0.1:%d' % self.socket.getsockname()[1]

    def __exit__(self, *exc):
        self.socket.close()


class NothingListens:
    def __enter__(self):
        return 'tcp://127.0.0.1:%d' % free_port()

    def __exit__(self, *exc):
        pass


@pytest.mark.parametrize('place', [NothingListens, SilentListener])
def test_an_unreachable_scheduler_is_an_error_naming_it_within_30_s(place):
    with place() as address:
        start = time.monotonic()
        with pytest.raises(ConnectionError) as raised:
            zarvex.sweep(10, seeds=range(2), client=address, progress=False)
        assert time.monotonic() - start < 30
    assert address in str(raised.value)


def swarm_says(**keywords):
    try:
        zarvex.Swarm(**keywords)
    except (TypeError, ValueError) as e:
        return type(e), str(e)
    raise AssertionError('the swarm took %r' % keywords)


BAD = [
    (dict(colour=[1, 2]), TypeError, "zarvex.Swarm takes no keyword 'colour'"),
    (dict(particles=[]), ValueError, 'particles is an empty list'),
    (dict(particles=[50, 50]), ValueError, 'particles lists 50 twice'),
    (dict(particles=[50, 0]),) + swarm_says(particles=0),
    (dict(space='big'),) + swarm_says(space='big'),
    (dict(targets=[3, 2.5]),) + swarm_says(targets=2.5),
    (dict(seeds=[]), ValueError, 'seeds is empty'),
    (dict(seeds=[3, -1]),) + swarm_says(seed=-1),
    (dict(seeds=range(2**32 - 2, 2**32 + 1)),) + swarm_says(seed=2**32),
    (dict(seeds=[1, 1.5]),) + swarm_says(seed=1.5),
    (dict(seeds=7), TypeError, 'seeds must be a list'),
    (dict(seed=3), TypeError, 'given as seeds='),
    (dict(iterations=0), ValueError, 'iterations must be at least 1, not 0'),
    (dict(iterations='many'), TypeError, 'iterations must be a whole number'),
    (dict(keep='some'), ValueError, "keep must be 'all' or 'final'"),
    (dict(client=42), TypeError, 'client must be a dask.distributed.Client'),
    (dict(iterations=2_000_000_000, seeds=range(1_000_000)), MemoryError,
     r"needs about \d+ MiB of memory for its best costs, more than the \d+ MiB available; "
     r"keep='final' keeps only each run's final values"),
]


@pytest.mark.parametrize('arguments,kind,message', BAD)
def test_bad_grids_are_refused_before_anything_starts(monkeypatch, arguments, kind, message):
    def started(*args, **kwargs):
        raise AssertionError('the study started')
    monkeypatch.setattr(zarvex._sweep, 'run_study', started)
    arguments = dict(arguments)
    iterations = arguments.pop('iterations', 10)
    with pytest.raises(kind) as raised:
        zarvex.sweep(iterations, progress=False, **arguments)
    assert raised.type is kind
    if kind is MemoryError:
        import re
        assert re.search(message, str(raised.value)), str(raised.value)
    else:
        assert message in str(raised.value)


def test_a_keyword_the_swarm_gains_is_a_keyword_of_the_grid_and_an_option():
    class RuledSwarm(zarvex.Swarm):
        def __init__(self, particles=200, targets=30, space=2.0, seed=1, *, max_speed=0.5):
            if max_speed <= 0:
                raise ValueError('max_speed must be above 0, not %g' % max_speed)
            super().__init__(particles, targets, space, seed)

    grid = Grid(RuledSwarm, dict(max_speed=[0.25, 1.0], particles=7), range(3))
    grid.check(RuledSwarm, 10, True)
    assert grid.settings == [dict(particles=7, max_speed=0.25), dict(particles=7, max_speed=1.0)]
    assert grid.columns == ['particles', 'max_speed', 'targets', 'space']
    with pytest.raises(ValueError, match='max_speed must be above 0, not -1'):
        Grid(RuledSwarm, dict(max_speed=[1.0, -1.0]), range(3)).check(RuledSwarm, 10, True)
    options = _parser(swarm_keywords(RuledSwarm)[0]).parse_args(
        ['--iterations', '5', '--output', 'x.csv', '--max-speed', '0.25,1', '--seeds', '0:3,7'])
    assert options.grid_max_speed == [0.25, 1.0] and options.seeds == [0, 1, 2, 7]


WITHOUT_DISTRIBUTED = """
import sys, warnings
sys.modules['distributed'] = None  # as if python3-distributed were not installed
import numpy as np, zarvex
warnings.simplefilter('default')
first = zarvex.sweep(30, seeds=[5, 6], particles=[8, 16], progress=False)
again = zarvex.sweep(30, seeds=[5], progress=False)
for row, curve in zip(first.runs.itertuples(), first.best_cost):
    assert zarvex.Swarm(particles=row.particles, seed=row.seed).run(30).best_cost.tobytes() == curve.tobytes()
print('same numbers')
try:
    zarvex.sweep(5, client='tcp://127.0.0.1:8786', progress=False)
except ImportError as e:
    print(e)
"""


def test_without_distributed_the_runs_are_done_here_and_it_says_so_once():
    run = subprocess.run([PYTHON, '-c', WITHOUT_DISTRIBUTED], capture_output=True, text=True,
                         timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        'same numbers',
        "a study on a Dask scheduler needs Dask's distributed (Debian: python3-distributed)"]
    assert run.stderr.count('python3-distributed') == 1, run.stderr


def test_importing_zarvex_sweep_by_name_leaves_the_function():
    code = ('import zarvex.sweep, zarvex; from zarvex import sweep; '
            'assert zarvex.sweep is sweep is zarvex._sweep.sweep, zarvex.sweep; print("ok")')
    run = subprocess.run([PYTHON, '-c', code], capture_output=True, text=True, timeout=120)
    assert run.stdout.strip() == 'ok', run.stderr


def command(args, **options):
    if 'stderr' not in options:
        options['capture_output'] = True
    return subprocess.run([PYTHON, '-m', 'zarvex.sweep'] + args, text=True, timeout=300,
                          **options)


def test_the_command_line_writes_runs_best_costs_and_a_plot(scheduler, tmp_path):
    run = command(['--iterations', '40', '--seeds', '0:3,9', '--particles', '12,24',
                   '--space', '2.5', '--scheduler', scheduler[0], '--output', 'runs.csv',
                   '--best-cost', 'best.npy', '--plot', 'study.png'], cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    settings = [dict(particles=p, space=2.5) for p in (12, 24)]
    runs, curves = expected(40, settings, [0, 1, 2, 9])
    back = pd.read_csv(tmp_path / 'runs.csv', dtype={'final_best_cost': np.float32})
    assert back[['particles', 'space', 'seed']].values.tolist() == \
        runs[['particles', 'space', 'seed']].values.tolist()
    assert back.final_best_cost.to_numpy().tobytes() == runs.final_best_cost.to_numpy(np.float32).tobytes()
    assert np.load(tmp_path / 'best.npy').tobytes() == curves.tobytes()
    assert (tmp_path / 'study.png').read_bytes()[:8] == b'\x89PNG\r\n\x1a\n'
    assert 'median' in run.stdout and '24' in run.stdout
    assert sorted(os.listdir(tmp_path)) == ['best.npy', 'runs.csv', 'study.png']


@pytest.mark.parametrize('args,status,message', [
    (['--particles', 'many'], 2, "--particles needs a whole number, not 'many'"),
    (['--seeds', '0:x'], 2, "--seeds needs whole numbers or spans FIRST:END, not '0:x'"),
    (['--particles', '0'], 1, 'particles must be at least 1, not 0'),
    (['--scheduler', 'tcp://127.0.0.1:1'], 1, 'cannot reach the Dask scheduler at tcp://127.0.0.1:1'),
])
def test_the_command_line_refuses_bad_input_and_writes_nothing(tmp_path, args, status, message):
    (tmp_path / 'runs.csv').write_text('kept\n')
    run = command(['--iterations', '5', '--output', 'runs.csv'] + args, cwd=tmp_path)
    assert run.returncode == status and message in run.stderr, run.stderr
    assert sorted(os.listdir(tmp_path)) == ['runs.csv']
    assert (tmp_path / 'runs.csv').read_text() == 'kept\n'


def test_the_command_line_shows_its_progress_on_a_terminal(scheduler, tmp_path):
    leader, follower = pty.openpty()
    try:
        run = command(['--iterations', '20', '--seeds', '0:4', '--scheduler', scheduler[0],
                       '--output', 'runs.csv'], cwd=tmp_path, stdin=subprocess.DEVNULL,
                      stdout=subprocess.PIPE, stderr=follower)
        os.close(follower)
        follower = None
        shown = b''
        while True:
            try:
                chunk = os.read(leader, 65536)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
    finally:
        os.close(leader)
        if follower is not None:
            os.close(follower)
    assert run.returncode == 0
    assert b'sweep' in shown and b'4/4' in shown, shown
