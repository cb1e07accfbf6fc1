#!/usr/bin/env python3
"""The animation's speed under Wine: zarvex.exe against a bare Win32 window (tick_bench_bare)
that redraws the same scene with plain GL calls on the same 50 ms timer.

    bench/win32/tick_bench.py [--build build/windows] [--seconds 20]

Each program runs alone on a private virtual display (scripts/xvfb), in a Wine prefix of its own
under the build folder, made the first time. Both print a line for each frame they draw;
this script timestamps the lines as they come: the first frame's time is counted from the
moment the process is spawned, and ticks a second are the frames after the first over the
next SECONDS seconds. zarvex.exe (its reporting build, app/reporting/) prints its frames when
ZARVEX_REPORT_FRAME_DIGESTS is set, which also reads each frame back: the bare window runs
without and with the same read-back, so that the cost of the measuring shows apart from the program's own, and once more made
tiny and sized after its GL set-up, as a frame lays out its view (under Wine's GL that alone
makes every frame dearer). The clock's own rate is 20 ticks a second. Needs
scripts/bootstrap --windows (Wine, Xvfb).
"""

import argparse
import os
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
XVFB = [os.path.join(ROOT, "scripts", "xvfb")]
INSIDE = "ZARVEX_TICK_BENCH_DISPLAY"


def quiet(cmd, timeout, env):
    return subprocess.run(cmd, timeout=timeout, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def page_faults(pid):
    """The process's minor page faults so far (Linux counts them for the Wine process)."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[7])
    except (OSError, IndexError, ValueError):
        return None


def measure(name, cmd, seconds, env):
    """Runs cmd until SECONDS after its first frame; returns (name, size, first s, ticks/s,
    page faults a frame over the same time). The faults are what the timing cannot be on a
    shared machine: steady, one run like the next."""
    stamps = []
    faults = []
    spawned = time.monotonic()
    process = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env, encoding="latin-1")

    def read():
        for line in process.stdout:
            if line.startswith("frame "):
                stamps.append((time.monotonic() - spawned, line.split()[2]))
                faults.append(page_faults(process.pid))
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    try:
        deadline = spawned + 120
        while not stamps and time.monotonic() < deadline and process.poll() is None:
            time.sleep(0.05)
        if not stamps:
            return name, "-", None, None, None
        first = stamps[0][0]
        end = spawned + first + seconds
        while time.monotonic() < end + 0.2 and process.poll() is None:
            time.sleep(0.1)
    finally:
        if process.poll() is None:
            process.kill()
        process.wait(timeout=30)
        reader.join(timeout=10)
    window = [t for t, _ in stamps if t <= first + seconds]
    span = window[-1] - first
    rate = (len(window) - 1) / span if span > 0 else 0.0
    # From the second frame on: the first pays for loading and setting up.
    counted = faults[1:len(window)]
    per_frame = None
    if len(counted) > 1 and None not in (counted[0], counted[-1]):
        per_frame = (counted[-1] - counted[0]) / (len(counted) - 1)
    return name, stamps[0][1], first, rate, per_frame


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "windows"))
    parser.add_argument("--seconds", type=int, default=20)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    zarvex = os.path.join(build, "app", "reporting", "zarvex.exe")
    bare = os.path.join(build, "bench", "win32", "tick_bench_bare.exe")
    for exe in (zarvex, bare):
        if not os.path.exists(exe):
            sys.exit("tick_bench: %s is missing: cmake --build --preset windows" % exe)
    if args.seconds < 1 or args.seconds > 3600:
        sys.exit("tick_bench: --seconds takes 1 to 3600")

    if not os.environ.get(INSIDE):
        # Again on a display of its own, where no other window takes the server's time.
        env = dict(os.environ, **{INSIDE: "1"})
        sys.exit(subprocess.call(XVFB + [sys.executable, os.path.abspath(__file__),
                                         "--build", build, "--seconds", str(args.seconds)],
                                 env=env))

    env = dict(os.environ, WINEPREFIX=os.path.join(build, "bench-wineprefix"),
               WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    if not os.path.isdir(env["WINEPREFIX"]):
        print("making the Wine prefix %s" % env["WINEPREFIX"], flush=True)
        if quiet(["wineboot", "--init"], 180, env) != 0 or quiet(["wineserver", "-w"], 120, env) != 0:
            sys.exit("tick_bench: wineboot failed")
    # One Wine server for every run, warm before the first: start-up then times the program,
    # not Wine's own start.
    subprocess.run(["wineserver", "-p", "900"], env=env, timeout=30, check=False)
    quiet(["wine", "cmd", "/c", "exit"], 120, env)
    rows = []
    try:
        # Once unmeasured, so that loading GL's libraries the first time counts against
        # neither program.
        measure("warm-up", ["wine", bare, "--seconds", "1"], 1, env)
        row = measure("zarvex.exe (frame report on)", ["wine", zarvex], args.seconds,
                      dict(env, ZARVEX_REPORT_FRAME_DIGESTS="1"))
        rows.append(row)
        size = row[1] if row[1] != "-" else "640x480"
        seconds = str(args.seconds + 5)
        rows.append(measure("bare window", ["wine", bare, "--size", size, "--seconds", seconds],
                            args.seconds, env))
        rows.append(measure("bare window + read-back", ["wine", bare, "--size", size,
                                                        "--seconds", seconds, "--read-back"],
                            args.seconds, env))
        # Made tiny and sized after its GL set-up, as a frame's view is laid out: under Wine
        # that alone costs the window a share of its ticks.
        rows.append(measure("bare, read-back, laid out", ["wine", bare, "--size", size,
                                                          "--seconds", seconds, "--read-back",
                                                          "--laid-out"],
                            args.seconds, env))
    finally:
        subprocess.run(["wineserver", "-k"], env=env, timeout=60, check=False)

    print("\nUnder Wine, %d s each after the first frame; the clock's own rate is 20 ticks/s."
          % args.seconds)
    print("%-30s %-10s %16s %12s %18s" % ("program", "view", "first frame (s)", "ticks/s",
                                          "page faults/frame"))
    failed = False
    for name, size, first, rate, per_frame in rows:
        if first is None:
            failed = True
            print("%-30s %-10s %16s %12s %18s" % (name, size, "no frame", "-", "-"))
        else:
            print("%-30s %-10s %16.2f %12.2f %18s" % (
                name, size, first, rate, "-" if per_frame is None else "%.0f" % per_frame))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
