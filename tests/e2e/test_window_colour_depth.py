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
        s.run("xdotool", "windowactivate", "--sync", box, check=False)
        s.run("xdotool", "key", "--window", box, "Return")
        time.sleep(2.0)
        clock = s.find_window()
        _, _, w, h = s.geometry(clock)
        check((w, h) == (265, 265), f"after the warning the clock is {w}x{h}")
        # Once only: no second box while the clock runs.
        time.sleep(2.0)
        ids = s.run("xdotool", "search", "--onlyvisible", "--name", "^Orvanta$").split()
        check(len(ids) == 1, f"{len(ids)} windows named Orvanta")
        check(s.proc.poll() is None, "the clock ended")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
