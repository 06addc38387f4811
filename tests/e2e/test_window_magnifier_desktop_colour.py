"""The lens follows a change of the desktop's background: the root's colour changes
(xsetroot -solid) under a still clock, and the lens shows the new colour within its next
look at the root (no event tells of it), without a menu or anything else happening first. Without a window manager and with
openbox."""
import subprocess
import sys

from harness import CLOCK_ONLY, Session, check, program_from_argv, wait_until, write_registry
from lens_support import grey_clock_files, lens_mix, majority_face, near

TICK = 1.0      # the face timer of a still skin
SAMPLE = 10.0   # the root's own colour has no event: the lens looks at it this often
SLACK = 6.0     # a loaded machine answers late; a lens that does not follow never turns


def run(program, manager):
    label = manager or "no window manager"
    with Session(program, files=grey_clock_files()) as s:
        helpers = []
        try:
            if manager:
                helpers.append(subprocess.Popen([manager, "--sm-disable"], env=s.tool_env(),
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
                wait_until(lambda: "window id" in s.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                           f"{label} starts", 20)
            write_registry(s, dict(CLOCK_ONLY, Left=300, Top=200))
            s.start()
            clock = s.wait_painted()
            desktop = s.screenshot().pixel(40, s.height - 40)
            wait_until(lambda: near(majority_face(s, clock), lens_mix(desktop)),
                       f"{label}: lens over the white desktop", 2 * TICK + SLACK)
            for colour, name in (((0, 0, 255), "#0000ff"), ((0, 160, 0), "#00a000")):
                s.run("xsetroot", "-solid", name)
                check(s.screenshot().pixel(40, s.height - 40) == colour, f"{label}: xsetroot gave no {name} desktop")
                wait_until(lambda: near(majority_face(s, clock), lens_mix(colour)),
                           f"{label}: lens over the {name} desktop", 2 * TICK + SAMPLE + SLACK)
            check(s.proc.poll() is None, f"{label}: the clock ended")
        finally:
            for p in helpers:
                p.terminate()
                p.wait()


def main():
    program = program_from_argv()
    for manager in (None, "openbox"):
        run(program, manager)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
