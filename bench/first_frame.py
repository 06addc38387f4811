#!/usr/bin/env python3
"""Time from starting a program to its first frame on screen, on the X display of $DISPLAY.

The window is found by its exact name with xdotool; once it is viewable its pixels are read
with xwd until they hold more than one colour (an unpainted window shows one flat colour).
Polling costs a few milliseconds, which is the resolution of the figure.

Usage: first_frame.py WINDOW_NAME PROGRAM [ARGS...]   (prints seconds; the program is killed)
"""
import os
import subprocess
import sys
import tempfile
import time

# The pixel reading is the end-to-end harness's: one way to tell a painted window.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import window_colours  # noqa: E402


def window_id(name):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                       capture_output=True, text=True)
    ids = r.stdout.split()
    return ids[0] if ids else None


def main():
    name, argv = sys.argv[1], sys.argv[2:]
    log = tempfile.TemporaryFile()
    t0 = time.monotonic()
    proc = subprocess.Popen(argv, stdout=log, stderr=log)
    try:
        while time.monotonic() - t0 < 30:
            if proc.poll() is not None:
                log.seek(0)
                sys.exit(f"{argv[0]} ended before its first frame (status {proc.returncode}):\n"
                         + log.read()[-2000:].decode(errors="replace"))
            win = window_id(name)
            if win and window_colours(os.environ, win) > 1:
                print(f"{time.monotonic() - t0:.3f}")
                return
            time.sleep(0.002)
        sys.exit(f"no frame of {name} within 30 s")
    finally:
        proc.kill()
        proc.wait()


if __name__ == "__main__":
    main()
