#!/usr/bin/env python3
"""How soon the real program ends after the user's "Exit", under Xvfb without a window manager:
from the Return that picks the menu entry to the end of the process. Usage:
bench/exit_latency.py build/orvanta [runs]"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import CLOCK_ONLY, Session, round_mask, write_bmp24, write_registry  # noqa: E402

SIZE = 200


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    took = []
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        write_registry(s, CLOCK_ONLY)
        for _ in range(runs):
            s.start()
            win = s.find_window()
            time.sleep(1.5)
            s.open_menu(win)
            asked = time.monotonic()
            s.run("xdotool", "key", "Up", "Return")
            if s.wait_exit() != 0:
                sys.exit("the program ended with a fault")
            took.append(time.monotonic() - asked)
    print(f"exit after the menu's Exit: median {statistics.median(took) * 1000:.0f} ms, "
          f"max {max(took) * 1000:.0f} ms over {runs} runs (includes xdotool's own start)")


if __name__ == "__main__":
    main()
