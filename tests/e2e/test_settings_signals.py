"""Nothing the user changed is lost however the clock ends: a zoom chosen from the menu
survives kill -TERM (and SIGINT, SIGHUP) at once, and a change is stored within a few
seconds even when the process is then killed outright. Exit ends the process promptly."""
import signal

from harness import (CLOCK_ONLY, Session, check, dword, program_from_argv, round_mask, stored_values, wait_until,
                     write_bmp24, write_registry)

SIZE = 200
# The Zoom submenu's entries by the value the store keeps for them.
ZOOM_ENTRIES = {1: "N751", 2: "N1001", 3: "N1501", 4: "N2001"}


def choose_zoom(s, win, zoom):
    s.choose_menu_entry(win, "Zoom1", ZOOM_ENTRIES[zoom])
    s.run("xdotool", "mousemove", "5", "5")


def wait_size(s, win, size, what):
    wait_until(lambda: s.geometry(win)[2:] == size,
               lambda: f"{what}: the window is {s.geometry(win)[2:]}, want {size}", 8)


def start(s):
    s.start()
    return s.wait_painted()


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
            choose_zoom(s, win, zoom)
            wait_size(s, win, size, f"zoom {zoom} applied")
            s.proc.send_signal(number)
            check(s.wait_exit() == 0, f"{number.name} did not end the clock cleanly")
            check(stored_values(s).get("Zoom") == dword(zoom), f"{number.name}: zoom not stored")
            win = start(s)
            wait_size(s, win, size, f"after {number.name} the restarted clock")
            s.proc.send_signal(signal.SIGTERM)
            s.wait_exit()

        # A change is stored a few seconds later, also when the clock is then killed outright.
        win = start(s)
        choose_zoom(s, win, 4)
        wait_size(s, win, (SIZE * 2,) * 2, "zoom 200 % applied")
        wait_until(lambda: stored_values(s).get("Zoom") == dword(4), "the changed zoom stored within seconds", 10,
                   interval=0.3)
        s.proc.send_signal(signal.SIGKILL)
        s.proc.wait()

        # "Exit" ends the process (how soon: bench/exit_latency.py).
        win = start(s)
        s.choose_menu_entry(win, "Exit1")
        check(s.wait_exit() == 0, "exit status")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
