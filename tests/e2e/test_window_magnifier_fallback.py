"""An X server without the Composite extension: the lens keeps to the pictures the clock takes
before it shows and moves, says so once in its log, and still shows the desktop, never itself.
On a screen scaled twice the picture is of the right place: a red window beneath the lower right
of the clock shows in the lower right of the lens."""
import subprocess
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, write_registry
from lens_support import grey_clock_files, lens_mix, majority_face, near

LINE = "The lens shows the desktop as it was when the clock last moved: the X server has no Composite extension"


def main():
    program = program_from_argv()
    with Session(program, files=grey_clock_files(), xvfb_args=["-extension", "Composite"]) as s:
        write_registry(s, dict(CLOCK_ONLY, Left=300, Top=200))
        s.start()
        clock = s.find_window()
        time.sleep(3.5)  # a few face ticks
        face = majority_face(s, clock)
        check(near(face, lens_mix((255, 255, 255))), f"the face shows {face} over the white desktop")
        s.proc.terminate()
        s.wait_exit()
        log = s.proc.stdout.read().decode(errors="replace")
        check(log.count(LINE) == 1, f"want the line once:\n{LINE}\ngot:\n{log}")
    scaled(program)
    print("1 passed, 0 failed")


def scaled(program):
    env = {"QT_SCALE_FACTOR": "2"}
    with Session(program, files=grey_clock_files(), env=env, xvfb_args=["-extension", "Composite"]) as s:
        # The clock stands at 500,300 in X pixels, 400 across: its middle is at 700,500. The
        # red window covers the lower right of what the lens shows (two thirds of the face
        # around the middle), and nothing of the upper left.
        red = subprocess.Popen(["xlogo", "-bg", "red", "-fg", "red", "-geometry", "220x220+720+520"],
                               env=s.tool_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 20
            while s.screenshot().pixel(800, 600) != (255, 0, 0):
                check(time.time() < deadline, "the red window does not show")
                time.sleep(0.2)
            write_registry(s, dict(CLOCK_ONLY, Left=250, Top=150))
            s.start()
            clock = s.find_window()
            x, y, w, h = s.geometry(clock)
            check((x, y, w, h) == (500, 300, 400, 400), f"the clock stands at {x},{y} {w}x{h}")
            time.sleep(3.5)  # a few face ticks
            shot = s.screenshot()
            s.keep_screenshot("fallback-scaled2")
            lower_right = majority_face(s, clock, shot, (0.22, 0.22))
            upper_left = majority_face(s, clock, shot, (-0.22, -0.22))
            check(near(lower_right, lens_mix((255, 0, 0))), f"the lens shows {lower_right} over the red window")
            check(near(upper_left, lens_mix((255, 255, 255))), f"the lens shows {upper_left} over the desktop")
        finally:
            red.terminate()
            red.wait()


if __name__ == "__main__":
    main()
