"""The cluster a study starts on this machine: a Dask LocalCluster whose workers are plain
`python3 -m distributed.cli.dask_worker` processes.

LocalCluster's own worker processes come from multiprocessing, which runs the caller's main
script again in each of them: a script that calls zarvex.sweep outside an
`if __name__ == '__main__':` block would start a cluster in every worker, endlessly. A worker
started as a program of its own runs nothing of the caller's, and nothing of it outlives the
cluster: closing the cluster ends each process.
"""

import asyncio
import logging
import os
import subprocess
import sys

from distributed import LocalCluster
from distributed.deploy import ProcessInterface

# A worker given this long to end on SIGTERM is then killed.
END_SECONDS = 5
# A worker that loses the scheduler (the process that started it died) ends after this.
ORPHAN_SECONDS = 60


class WorkerProcess(ProcessInterface):
    """A worker of one thread in a process of its own, started by the cluster's event loop."""

    def __init__(self, scheduler, name=None, nthreads=1, host='127.0.0.1', memory_limit=None,
                 **_):
        super().__init__()
        self._command = [sys.executable, '-m', 'distributed.cli.dask_worker', scheduler,
                         '--name', str(name), '--nthreads', str(nthreads), '--host', host,
                         '--no-nanny', '--no-dashboard', '--death-timeout', str(ORPHAN_SECONDS)]
        if memory_limit:
            self._command += ['--memory-limit', str(int(memory_limit))]
        self.process = None

    async def start(self):
        # The workers find zarvex where this process found it, whatever a notebook did to
        # sys.path; their logs say only what went wrong.
        env = dict(os.environ, PYTHONPATH=os.pathsep.join(p for p in sys.path if p),
                   DASK_LOGGING__DISTRIBUTED='error')
        self.process = await asyncio.create_subprocess_exec(
            *self._command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        await super().start()

    async def close(self):
        if self.process is not None and self.process.returncode is None:
            self.process.terminate()
            try:
                await asyncio.wait_for(self.process.wait(), END_SECONDS)
            except asyncio.TimeoutError:
                self.process.kill()
                await self.process.wait()
        await super().close()


def local_cluster(workers):
    """A cluster of `workers` single-threaded worker processes on the loopback, with no
    dashboard, quiet unless something goes wrong."""
    # Without a dashboard the scheduler still serves its health checks over HTTP, on port 8787
    # unless told: on any free port of the loopback instead, so that studies side by side do
    # not contend for it.
    return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                        worker_class=WorkerProcess, host='127.0.0.1', dashboard_address=None,
                        scheduler_kwargs={'dashboard_address': '127.0.0.1:0'},
                        silence_logs=logging.ERROR)
