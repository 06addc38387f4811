"""An X server without the Composite extension: the lens keeps to the pictures the clock takes
before it shows and moves, says so once in its log, and still shows the desktop, never itself."""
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
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
