"""An X server without the Composite extension: the lens keeps to the pictures the clock takes
before it shows and moves, says so once in its log, and still shows the desktop, never itself.
On a screen scaled twice the picture is of the right place: a red window beneath the lower right
of the clock shows in the lower right of the lens."""
import subprocess

from harness import CLOCK_ONLY, Session, check, program_from_argv, wait_until, write_registry
from lens_support import grey_clock_files, lens_mix, majority_face, near

LINE = "The lens shows the desktop as it was when the clock last moved: the X server has no Composite extension"


def main():
    program = program_from_argv()
    with Session(program, files=grey_clock_files(), xvfb_args=["-extension", "Composite"]) as s:
        write_registry(s, dict(CLOCK_ONLY, Left=300, Top=200))
        s.start()
        clock = s.wait_painted()
        wait_until(lambda: near(majority_face(s, clock), lens_mix((255, 255, 255))),
                   lambda: f"the lens over the white desktop: the face shows {majority_face(s, clock)}", 10)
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
            wait_until(lambda: s.screenshot().pixel(800, 600) == (255, 0, 0), "the red window to show", 20,
                       interval=0.2)
            write_registry(s, dict(CLOCK_ONLY, Left=250, Top=150))
            s.start()
            clock = s.wait_painted()
            x, y, w, h = s.geometry(clock)
            check((x, y, w, h) == (500, 300, 400, 400), f"the clock stands at {x},{y} {w}x{h}")
            seen = {}

            def lens_right():
                shot = s.screenshot()
                seen["lower right"] = majority_face(s, clock, shot, (0.22, 0.22))
                seen["upper left"] = majority_face(s, clock, shot, (-0.22, -0.22))
                return near(seen["lower right"], lens_mix((255, 0, 0))) and \
                    near(seen["upper left"], lens_mix((255, 255, 255)))
            wait_until(lens_right, lambda: f"the lens over the red window at the lower right and the desktop at the "
                                           f"upper left: it shows {seen}", 10)
            s.keep_screenshot("fallback-scaled2")
        finally:
            red.terminate()
            red.wait()


if __name__ == "__main__":
    main()
