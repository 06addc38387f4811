"""Ctrl+O opens the settings dialog on the real clock; after the dialog is cancelled with
Escape, Ctrl+O works again at once, without a click on the clock first. It also works while
the information window is the active one."""
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, write_bmp24, write_registry

SIZE = 200


def windows(s):
    return s.run("xdotool", "search", "--onlyvisible", "--pid", str(s.proc.pid), check=False).split()


def wait_windows(s, count, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if len(windows(s)) == count:
            return True
        time.sleep(0.2)
    return False


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        write_registry(s, CLOCK_ONLY)
        s.start()
        s.find_window()
        time.sleep(1.5)
        check(wait_windows(s, 1), f"windows at the start: {windows(s)}")
        for attempt in range(2):
            s.run("xdotool", "key", "ctrl+o")
            check(wait_windows(s, 2), f"Ctrl+O opened no dialog (attempt {attempt + 1})")
            time.sleep(0.8)
            s.run("xdotool", "key", "Escape")
            check(wait_windows(s, 1), "Escape did not close the dialog")
            time.sleep(0.5)
        s.proc.terminate()
        s.wait_exit()

        # With the information window as the active one.
        write_registry(s, {"InfoSet": 1, "Top": 500, "Left": 800, "Top3": 80, "Left3": 120})
        s.start()
        s.find_window()
        check(wait_windows(s, 2), f"clock and information window: {windows(s)}")
        time.sleep(1.0)
        info = [w for w in windows(s) if s.geometry(w)[:2] == (120, 80)]
        check(len(info) == 1, "the information window is not where it was stored")
        s.run("xdotool", "mousemove", "200", "90", "click", "1")
        time.sleep(0.8)
        s.run("xdotool", "key", "ctrl+o")
        check(wait_windows(s, 3), "Ctrl+O in the information window opened no dialog")
        s.run("xdotool", "key", "Escape")
        check(wait_windows(s, 2), "Escape did not close the dialog")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
