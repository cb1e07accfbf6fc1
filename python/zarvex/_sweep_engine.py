"""Where a study's runs are done: on a Dask cluster, one started here on this machine's cores
or one given, or in this process one run after another when Dask's distributed is missing.
Whichever it is, a study ends whole or not at all, and leaves behind no process it started."""

import contextlib
import os
import signal
import socket
import sys
import threading
import time
import uuid
import warnings
from urllib.parse import urlsplit

from ._sweep_runs import run_group

# A scheduler that does not answer within this is reported, not waited for.
CONNECT_SECONDS = 10
# A cluster without a worker for this long cannot finish the study.
NO_WORKER_SECONDS = 30

_said_in_process = False


def distributed_available():
    try:
        import distributed  # noqa: F401
    except ImportError:
        return False
    return True


def core_count():
    try:
        return len(os.sched_getaffinity(0))
    except AttributeError:
        return os.cpu_count() or 1


class Progress:
    """A bar of runs done (tqdm's, where it is installed; else a line on a terminal)."""

    def __init__(self, total, shown):
        self.total, self.done = total, 0
        self._bar, self._line = None, False
        if not shown:
            return
        # Without ipywidgets tqdm.auto falls back to its text bar, saying so as it is first
        # imported; the text bar is fine.
        with warnings.catch_warnings():
            warnings.simplefilter('ignore')
            try:
                from tqdm.auto import tqdm
            except ImportError:
                tqdm = None
            if tqdm is not None:
                self._bar = tqdm(total=total, unit='run', desc='sweep')
        if tqdm is None:
            self._line = sys.stderr.isatty()
            self._show()

    def _show(self):
        if self._line:
            sys.stderr.write('\rsweep: %d of %d runs' % (self.done, self.total))
            sys.stderr.flush()

    def add(self, runs):
        self.done += runs
        if self._bar is not None:
            self._bar.update(runs)
        self._show()

    def close(self):
        if self._bar is not None:
            self._bar.close()
        elif self._line:
            sys.stderr.write('\n')
            sys.stderr.flush()


def run_study(study, client, progress):
    """Does the runs of `study`: its `groups(workers)` are the tasks for that many workers,
    each done by run_group(study.iterations, study.keep_all, group), and its `accept(result)`
    takes each group's result as it comes."""
    if not distributed_available():
        if client is not None:
            raise ImportError("a study on a Dask scheduler needs Dask's distributed (Debian: "
                              'python3-distributed)')
        _say_in_process()
        _in_process(study, progress)
    elif client is None:
        _on_local_cluster(study, progress)
    elif isinstance(client, str):
        address = client
        client = _connect(address)
        try:
            _on_client(client, address, study, progress)
        finally:
            with deferred_interrupt():
                client.close()
    else:
        _on_client(client, client.scheduler.address, study, progress)


def is_client(client):
    if not distributed_available():
        return False
    from distributed import Client
    return isinstance(client, Client)


def _say_in_process():
    global _said_in_process
    if not _said_in_process:
        _said_in_process = True
        warnings.warn("Dask's distributed (python3-distributed) is not installed: zarvex.sweep "
                      'does its runs in this process, one at a time', stacklevel=4)


def _in_process(study, progress):
    groups = study.groups(1)
    bar = Progress(sum(len(g) for g in groups), progress)
    try:
        for group in groups:
            for run in group:
                study.accept(run_group(study.iterations, study.keep_all, [run]))
                bar.add(1)
    finally:
        bar.close()


def _on_local_cluster(study, progress):
    from ._sweep_cluster import local_cluster
    groups = study.groups(core_count())
    workers = min(core_count(), len(groups))
    with deferred_interrupt():
        cluster = local_cluster(workers)
        try:
            client = _client_of(cluster)
        except BaseException:
            cluster.close()
            raise
    try:
        try:
            client.wait_for_workers(workers, timeout=NO_WORKER_SECONDS)
        except TimeoutError:
            raise RuntimeError('the Dask workers of this machine did not start within %d s'
                               % NO_WORKER_SECONDS) from None
        _submit_and_gather(client, cluster.scheduler_address, study, groups, progress)
    finally:
        with deferred_interrupt():
            client.close()
            cluster.close()


@contextlib.contextmanager
def deferred_interrupt():
    """Holds back Ctrl+C until the block is done: a cluster or client interrupted halfway
    through its start or its close is left half made, with no way to end it."""
    if threading.current_thread() is not threading.main_thread():
        yield
        return
    received = []
    previous = signal.signal(signal.SIGINT, lambda number, frame: received.append(number))
    try:
        yield
    finally:
        signal.signal(signal.SIGINT, previous)
        if received:
            signal.raise_signal(signal.SIGINT)


def _client_of(cluster_or_address, **options):
    from distributed import Client
    return Client(cluster_or_address, set_as_default=False, **options)


def _connect(address):
    _refuse_unreachable(address)
    try:
        with deferred_interrupt():
            return _client_of(address, timeout=CONNECT_SECONDS)
    except (OSError, TimeoutError) as e:
        raise ConnectionError('cannot reach the Dask scheduler at %s: %s' % (address, e)) from None


def _refuse_unreachable(address):
    """A TCP address where nothing listens is refused at once, rather than after the client
    has tried it for CONNECT_SECONDS."""
    parts = urlsplit(address if '://' in address else 'tcp://' + address)
    if parts.scheme != 'tcp':
        return
    try:
        host, port = parts.hostname, parts.port
    except ValueError:
        raise ValueError('%r is not a scheduler address such as "tcp://host:8786"'
                         % address) from None
    if not host or port is None:
        raise ValueError('%r is not a scheduler address such as "tcp://host:8786"' % address)
    try:
        socket.create_connection((host, port), timeout=CONNECT_SECONDS).close()
    except OSError as e:
        reason = e.strerror or str(e) or type(e).__name__
        raise ConnectionError('cannot reach the Dask scheduler at %s: %s'
                              % (address, reason)) from None


def _on_client(client, address, study, progress):
    try:
        client.wait_for_workers(1, timeout=NO_WORKER_SECONDS)
    except TimeoutError:
        raise RuntimeError('the Dask scheduler at %s has no workers (waited %d s)'
                           % (address, NO_WORKER_SECONDS)) from None
    lacking = [worker for worker, found in client.run(_finds_zarvex).items() if not found]
    if lacking:
        raise RuntimeError('the Dask workers %s cannot import zarvex: install python3-zarvex on '
                           'each worker' % ', '.join(sorted(lacking)))
    workers = len(client.scheduler_info()['workers'])
    _submit_and_gather(client, address, study, study.groups(workers), progress)


def _finds_zarvex():
    import importlib.util
    return importlib.util.find_spec('zarvex') is not None


# Shipped by value, not by name: a worker without zarvex must be able to run it to say so.
_finds_zarvex.__module__ = '__main__'


def _submit_and_gather(client, address, study, groups, progress):
    from distributed import as_completed
    name = uuid.uuid4().hex[:12]
    bar = Progress(sum(len(g) for g in groups), progress)
    # A worker that dies takes its tasks' results with it; the scheduler runs them again
    # elsewhere, and each comes back once, whatever the order.
    futures = [client.submit(run_group, study.iterations, study.keep_all, group,
                             key='zarvex-sweep-%s-%d' % (name, i), pure=False)
               for i, group in enumerate(groups)]
    without_workers = None
    try:
        finished = as_completed(futures, loop=client.loop, with_results=True,
                                raise_errors=False)
        while not finished.is_empty():
            batch = finished.next_batch(block=False)
            for future, result in batch:
                if future.status != 'finished':
                    future.result()  # raises the run's own error
                    raise RuntimeError('a task of the study was %s' % future.status)
                study.accept(result)
                bar.add(len(result.index))
                future.release()
            if batch:
                continue
            # Waits in short sleeps, so that Ctrl+C and a cluster that has lost every
            # worker are seen at once.
            time.sleep(0.05)
            if client.scheduler_info().get('workers'):
                without_workers = None
            elif without_workers is None:
                without_workers = time.monotonic()
            elif time.monotonic() - without_workers > NO_WORKER_SECONDS:
                raise RuntimeError('the Dask scheduler at %s has had no workers for %d s: the '
                                   'study cannot finish' % (address, NO_WORKER_SECONDS))
    except BaseException:
        # Ctrl+C or a failed run: what is still queued or running is of no use to anyone.
        try:
            client.cancel(futures, force=True)
        except Exception:
            pass
        raise
    finally:
        bar.close()
