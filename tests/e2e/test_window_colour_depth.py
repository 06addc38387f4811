"""On a 16-bit display the clock warns once at start-up, then runs normally."""
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, write_registry

WARNING = "We Strongly Recommend You Set Color Depth to 24 bit or more!"


def main():
    program = program_from_argv()
    with Session(program, depth=16) as s:
        write_registry(s, CLOCK_ONLY)
        s.start()
        box = s.find_window("Orvanta", timeout=20)
        _, _, w, h = s.geometry(box)
        check((w, h) != (265, 265), "the clock came up before the warning was answered")
        # Answer the box; under load it may still be settling, so try a few times.
        clock = None
        deadline = time.time() + 20
        while clock is None and time.time() < deadline:
            for wid in s.run("xdotool", "search", "--onlyvisible", "--name", "^Orvanta$", check=False).split():
                try:
                    _, _, w, h = s.geometry(wid)
                except Exception:
                    continue
                if (w, h) == (265, 265):
                    clock = wid
                else:
                    s.run("xdotool", "windowfocus", "--sync", wid, check=False)
                    s.run("xdotool", "key", "--window", wid, "Return", check=False)
            time.sleep(0.5)
        check(clock is not None, "the clock did not come up after the warning")
        # Once only: no second box while the clock runs.
        time.sleep(2.0)
        ids = s.run("xdotool", "search", "--onlyvisible", "--name", "^Orvanta$").split()
        check(len(ids) == 1, f"{len(ids)} windows named Orvanta")
        check(s.proc.poll() is None, "the clock ended")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
