"""The magnifier lens on the real program: over a white desktop the grey face is lightened by a
third, over a black one darkened by a third, and the lens never shows the clock itself (which
would keep the face at its own grey over the black desktop)."""
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, wait_until, write_registry
from lens_support import grey_clock_files, lens_mix, majority_face, near


def face_over(program, root, want):
    with Session(program, files=grey_clock_files(), root=root) as s:
        write_registry(s, dict(CLOCK_ONLY, Left=300, Top=200))
        s.start()
        win = s.wait_painted()
        wait_until(lambda: near(majority_face(s, win), want),
                   lambda: f"over a {root} desktop (still) the face shows {majority_face(s, win)}; want about {want}")
        # A drag moves the lens over new desktop; the clock must not see itself there.
        x, y, w, h = s.geometry(win)
        s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "mousedown", "1",
              "mousemove", str(x + w // 2 + 60), str(y + h // 2 + 40), "mouseup", "1")
        wait_until(lambda: s.geometry(win)[:2] != (x, y), "the drag to move the clock")
        # What is checked: the face ticks on at the new place (a tick a second) and still
        # shows the desktop; the same colour as before, so no change to wait for.
        time.sleep(2.0)
        moved = majority_face(s, win)
        s.keep_screenshot(f"lens-{root}")
        check(near(moved, want), f"over a {root} desktop (after a drag) the face shows {moved}; want about {want}")


def main():
    program = program_from_argv()
    for root, want in (("white", lens_mix((255, 255, 255))), ("black", lens_mix((0, 0, 0)))):
        face_over(program, root, want)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
