"""A quit signal or --quit ends the clock whatever window of it is open: About (which fades out when
the user closes it), the settings file dialog, a message box and the option menu. The process ends at once
and a change made just before is in the store."""
import signal
import subprocess
import time

from harness import CLOCK_ONLY, Session, check, dword, program_from_argv, round_mask, stored_values, wait_until, \
    write_bmp24, write_registry

SIZE = 200
# Each window by the menu entry that opens it.
WINDOWS = (
    ("About", ("About1",)),
    ("the open settings file dialog", ("OpenSettings1",)),
    ("the Mousephobia message box", ("MouseTransparent1",)),
    ("the option menu", ()),
    ("About, ended by --quit", ("About1",)),
)
# How each case is ended: a signal, or the command for the running clock.
ENDS = (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGTERM, "--quit")
# Long enough for a loaded machine; a clock that waits for a second close never ends at all.
END_TIMEOUT = 5


def new_window(s, before):
    """A window of the program that was not on the screen before and is no popup."""
    def found():
        s.check_running()
        return next(iter(s.program_windows() - before - s.popup_windows()), None)
    return found


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    figures = []
    with Session(program, files=files) as s:
        write_registry(s, CLOCK_ONLY)
        for end, (what, entry) in zip(ENDS, WINDOWS):
            s.start()
            win = s.wait_painted()
            # A change the store must keep: zoom 150 %.
            s.choose_menu_entry(win, "Zoom1", "N1501")
            wait_until(lambda: s.geometry(win)[2:] == (SIZE * 3 // 2,) * 2, "the zoom applied", 8)
            if entry:
                before = s.program_windows()
                s.choose_menu_entry(win, *entry)
                wait_until(new_window(s, before), f"{what} on the screen")
            else:
                s.open_menu(win)
            how = getattr(end, "name", end)
            sent = time.monotonic()
            if end == "--quit":
                done = subprocess.run([s.program, "--quit"], env=s.env, capture_output=True, timeout=30)
                check(done.returncode == 0, f"--quit with {what} open: status {done.returncode}")
            else:
                s.proc.send_signal(end)
            try:
                status = s.proc.wait(timeout=END_TIMEOUT)
            except subprocess.TimeoutExpired:
                raise AssertionError(f"{how} with {what} open: the clock still runs {END_TIMEOUT} s later") from None
            figures.append(f"{what}: {time.monotonic() - sent:.2f} s")
            check(status == 0, f"{how} with {what} open: exit status {status}")
            check(stored_values(s).get("Zoom") == dword(3), f"{how} with {what} open: the zoom not stored")
            write_registry(s, CLOCK_ONLY)
    print("time to end: " + ", ".join(figures))
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
