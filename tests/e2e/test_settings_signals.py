"""Nothing the user changed is lost however the clock ends: a zoom chosen from the menu
survives kill -TERM (and SIGINT, SIGHUP) at once, and a change is stored within a few
seconds even when the process is then killed outright. Exit ends the process promptly."""
import os
import signal
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, write_bmp24, write_registry

SIZE = 200


def reg_values(s):
    path = os.path.join(s.env["XDG_CONFIG_HOME"], "Quenlis", "Orvanta.reg")
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            name, sep, value = line.partition("=")
            if sep:
                values[name.strip('"')] = value
    return values


def choose_zoom(s, win, downs):
    """Zoom submenu (second entry), `downs` entries below "50%"."""
    s.open_menu(win)
    s.run("xdotool", "key", "--delay", "80", "Down", "Down", "Right", *(["Down"] * downs), "Return")
    s.run("xdotool", "mousemove", "5", "5")


def wait_size(s, win, size, timeout=8):
    deadline = time.time() + timeout
    got = None
    while time.time() < deadline:
        got = s.geometry(win)[2:]
        if got == size:
            return got
        time.sleep(0.1)
    return got


def start(s):
    s.start()
    return s.find_window()


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        write_registry(s, CLOCK_ONLY)
        # The "75%" entry makes two thirds of the mask.
        big, small, normal = (SIZE * 3 // 2,) * 2, (SIZE * 2 // 3,) * 2, (SIZE, SIZE)

        # Zoom 150 % from the menu, then at once a signal: stored on the way out.
        for number, zoom, size in ((signal.SIGTERM, 3, big), (signal.SIGINT, 1, small), (signal.SIGHUP, 2, normal)):
            win = start(s)
            time.sleep(1.0)
            choose_zoom(s, win, zoom)
            check(wait_size(s, win, size) == size, f"zoom {zoom} not applied")
            s.proc.send_signal(number)
            check(s.wait_exit() == 0, f"{number.name} did not end the clock cleanly")
            check(reg_values(s).get("Zoom") == "dword:%08x" % zoom, f"{number.name}: zoom not stored")
            win = start(s)
            check(wait_size(s, win, size) == size, f"after {number.name} the clock restarted at {s.geometry(win)}")
            s.proc.send_signal(signal.SIGTERM)
            s.wait_exit()

        # A change is stored a few seconds later, also when the clock is then killed outright.
        win = start(s)
        time.sleep(1.0)
        choose_zoom(s, win, 4)
        check(wait_size(s, win, (SIZE * 2,) * 2) == (SIZE * 2,) * 2, "zoom 200 % not applied")
        deadline = time.time() + 10
        while time.time() < deadline and reg_values(s).get("Zoom") != "dword:00000004":
            time.sleep(0.3)
        check(reg_values(s).get("Zoom") == "dword:00000004", "a changed zoom was not stored within seconds")
        s.proc.send_signal(signal.SIGKILL)
        s.proc.wait()

        # "Exit" ends the process (how soon: bench/exit_latency.py).
        win = start(s)
        time.sleep(1.5)
        s.open_menu(win)
        s.run("xdotool", "key", "Up", "Return")
        check(s.wait_exit() == 0, "exit status")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
