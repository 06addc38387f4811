"""On a 16-bit display the clock warns once at start-up, then runs normally."""
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, wait_until, write_registry

WARNING = "We Strongly Recommend You Set Color Depth to 24 bit or more!"


def main():
    program = program_from_argv()
    with Session(program, depth=16) as s:
        write_registry(s, CLOCK_ONLY)
        s.start()
        box = s.find_window("Orvanta", timeout=20)
        _, _, w, h = s.geometry(box)
        check((w, h) != (265, 265), "the clock came up before the warning was answered")

        def answered():
            """Answers the box (under load it may still be settling, so again at every look)
            until the clock is up."""
            for wid in s.visible_windows("Orvanta"):
                try:
                    _, _, w, h = s.geometry(wid)
                except Exception:
                    continue
                if (w, h) == (265, 265):
                    return wid
                s.run("xdotool", "windowfocus", "--sync", wid, check=False)
                s.run("xdotool", "key", "--window", wid, "Return", check=False)
            return None
        wait_until(answered, "the clock to come up after the warning", 20, interval=0.5)
        # What is checked: once only, no second box comes while the clock runs.
        time.sleep(2.0)
        ids = s.run("xdotool", "search", "--onlyvisible", "--name", "^Orvanta$").split()
        check(len(ids) == 1, f"{len(ids)} windows named Orvanta")
        check(s.proc.poll() is None, "the clock ended")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
