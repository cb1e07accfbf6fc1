#!/usr/bin/env python3
"""glview-demo on a display: its screenshot shows the three axes in their colours, --seconds
closes the window on time with status 0, and a bad --seconds is refused with status 2.

    check_glview_demo.py GLVIEW_DEMO
"""
import os
import subprocess
import sys
import tempfile
import time



def run(args, timeout=60):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                          stdin=subprocess.DEVNULL)


def main():
    demo = sys.argv[1]
    failures = []

    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "axes.png")
        result = run([demo, "--screenshot", shot])
        if result.returncode != 0 or not os.path.exists(shot):
            failures.append("--screenshot: status %d, %s" % (result.returncode, result.stderr))
        else:
            # ImageMagick, which the window tests use for screenshots too, gives the raw bytes.
            raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], check=True,
                                 capture_output=True, timeout=60).stdout
            pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)]
            # The x axis red, the y axis green, the z axis (seen end on, as a point and its
            # arrowhead) blue, on black.
            for name, test in (("red", lambda r, g, b: r > 200 and g < 60 and b < 60),
                               ("green", lambda r, g, b: g > 200 and r < 60 and b < 60),
                               ("blue", lambda r, g, b: b > 200 and r < 60 and g < 60)):
                if not any(test(*p) for p in pixels):
                    failures.append("the screenshot has no %s axis" % name)
            if sum(1 for p in pixels if p == (0, 0, 0)) < len(pixels) // 2:
                failures.append("the screenshot is not mostly the black background")

    started = time.monotonic()
    result = run([demo, "--seconds", "1"], timeout=30)
    took = time.monotonic() - started
    if result.returncode != 0 or not 1.0 <= took < 20:
        failures.append("--seconds 1: status %d after %.1f s" % (result.returncode, took))

    for bad in ("0", "3601", "x", "1.5"):
        result = run([demo, "--seconds", bad], timeout=30)
        if result.returncode != 2 or "--seconds" not in result.stderr:
            failures.append("--seconds %s: status %d, %r" % (bad, result.returncode, result.stderr))

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
