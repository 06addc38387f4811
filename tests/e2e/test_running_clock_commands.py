"""Commands for the running clock, as a desktop's shortcut runs them: --show, --hide, --toggle,
--info and --quit reach the clock of the display, each ends with 0 once done; without a clock
each but --show ends with 1 and a sentence, and --show starts one. Hiding and showing keep the
clock's place; --quit stores the settings as Exit does."""
import subprocess

from harness import CLOCK_ONLY, Session, check, dword, program_from_argv, round_mask, stored_values, wait_until, \
    write_bmp24, write_registry
from desktop_support import mapped

SIZE = 200
NO_CLOCK = "No Orvanta clock runs on this display."


def command(s, *args):
    """Runs the program with `args` beside the clock; its status and standard error."""
    done = subprocess.run([s.program] + list(args), env=s.env, capture_output=True, text=True, timeout=30)
    return done.returncode, done.stderr


def info_shown(s):
    return bool(s.visible_windows("Information / Settings"))


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        # A place of its own, away from the screen's corner.
        write_registry(s, dict(CLOCK_ONLY, Left=310, Top=170))

        # No clock: every command but --show says so and starts nothing.
        for args in (["--hide"], ["--toggle"], ["--info"], ["--quit"]):
            status, err = command(s, *args)
            check(status == 1, f"{args} without a clock: status {status}")
            check(NO_CLOCK in err, f"{args} without a clock: standard error {err!r}")
            check(not s.visible_windows(), f"{args} without a clock started one")

        # --show without a clock is the clock.
        s.start(["--show"])
        win = s.wait_painted()
        s.choose_menu_entry(win, "Zoom1", "N1501")
        wait_until(lambda: s.geometry(win)[2:] == (SIZE * 3 // 2,) * 2, "the zoom applied", 8)
        place = s.geometry(win)
        check(place[:2] == (310, 170), f"the clock starts at {place[:2]}, not at its stored place")
        info_before = info_shown(s)

        def shown():
            return mapped(s, win)

        # Each command against the running clock, and what the user then sees.
        steps = (
            (["--hide"], lambda: not shown(), "the clock hidden"),
            (["--hide"], lambda: not shown(), "the clock still hidden"),
            (["--show"], shown, "the clock shown"),
            (["--toggle"], lambda: not shown(), "the clock hidden by a toggle"),
            (["--toggle"], shown, "the clock shown by a toggle"),
            (["--show"], shown, "the clock still shown"),
            (["--info"], lambda: info_shown(s) != info_before, "the information window's state changed"),
            (["--info"], lambda: info_shown(s) == info_before, "the information window back as it was"),
        )
        for args, seen, what in steps:
            status, err = command(s, *args)
            check(status == 0, f"{args} with a clock: status {status}, {err!r}")
            wait_until(seen, f"after {args}: {what}")
            if shown():
                check(s.geometry(win) == place, f"after {args} the clock stands at {s.geometry(win)}, not {place}")
            s.check_running()

        status, err = command(s, "--quit")
        check(status == 0, f"--quit: status {status}, {err!r}")
        check(s.wait_exit() == 0, "the clock's own exit status after --quit")
        check(stored_values(s).get("Zoom") == dword(3), "--quit: the zoom chosen before was not stored")
        status, err = command(s, "--quit")
        check(status == 1 and NO_CLOCK in err, f"--quit once the clock ended: status {status}, {err!r}")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
