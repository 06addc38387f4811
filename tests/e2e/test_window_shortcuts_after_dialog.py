"""Ctrl+O opens the settings dialog on the real clock (the pointer on it, as the keyboard
follows the pointer without a window manager); after the dialog is cancelled with Escape,
Ctrl+O works again at once, without a click on the clock first. It also works while
the information window is the active one."""
from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, wait_until, write_bmp24, write_registry

SIZE = 200


def windows(s):
    return s.run("xdotool", "search", "--onlyvisible", "--pid", str(s.proc.pid), check=False).split()


def wait_windows(s, count, what):
    wait_until(lambda: len(windows(s)) == count, lambda: f"{what} (windows: {windows(s)})", 10, interval=0.2)


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        write_registry(s, CLOCK_ONLY)
        s.start()
        clock = s.wait_painted()
        wait_windows(s, 1, "the clock alone at the start")
        # Without a window manager the keyboard follows the pointer: the user's keys reach
        # the clock while the pointer is on it.
        x, y, w, h = s.geometry(clock)[:4]
        s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        for attempt in range(2):
            s.run("xdotool", "key", "ctrl+o")
            wait_windows(s, 2, f"Ctrl+O to open a dialog (attempt {attempt + 1})")
            dialog = (set(windows(s)) - {clock}).pop()
            s.wait_focus(dialog, "the keyboard's focus in the dialog")
            s.run("xdotool", "key", "Escape")
            wait_windows(s, 1, "Escape to close the dialog")
            # The focus back on the clock by itself: no click on it comes first.
            s.wait_focus(clock, "the keyboard's focus back on the clock after the dialog")
        s.proc.terminate()
        s.wait_exit()

        # With the information window as the active one.
        write_registry(s, {"InfoSet": 1, "Top": 500, "Left": 800, "Top3": 80, "Left3": 120})
        s.start()
        s.wait_painted()
        info = s.wait_painted("Information / Settings")
        wait_windows(s, 2, "the clock and the information window")
        check(s.geometry(info)[:2] == (120, 80), "the information window is not where it was stored")
        s.run("xdotool", "mousemove", "200", "90", "click", "1")
        s.wait_focus(info, "the keyboard's focus in the information window after a click on it")
        s.run("xdotool", "key", "ctrl+o")
        wait_windows(s, 3, "Ctrl+O in the information window to open a dialog")
        s.run("xdotool", "key", "Escape")
        wait_windows(s, 2, "Escape to close the dialog")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
