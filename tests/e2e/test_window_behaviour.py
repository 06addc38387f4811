"""The real clock under Xvfb, driven with xdotool: dragging stops 1 pixel inside the screen
and snaps onto the work area, "30%" sets the window opacity, "Auto" turns the clock opaque
under the pointer and back after it left, and Mousephobia makes it flee the pointer unless
Ctrl is held."""
import time

from harness import Session, check, program_from_argv, round_mask, write_bmp24

SIZE = 265
FULL = 0xFFFFFFFF


def wait_for(what, probe, timeout=10.0):
    deadline = time.time() + timeout
    value = probe()
    while not what(value) and time.time() < deadline:
        time.sleep(0.1)
        value = probe()
    return value


def opacity(s, win):
    out = s.run("xprop", "-id", win, "_NET_WM_WINDOW_OPACITY", check=False)
    if "=" not in out:
        return FULL  # no property: opaque
    return int(out.split("=")[1].strip())


def drag(s, start, end, steps=8):
    s.run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        s.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.03)
    time.sleep(0.2)
    s.run("xdotool", "mouseup", "1")
    time.sleep(0.3)


def menu(s, win, keys):
    """Opens the option menu on the face and types keys (a fresh menu: Down selects the first)."""
    s.open_menu(win)
    s.run("xdotool", "key", "--delay", "80", *keys)
    time.sleep(0.5)


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        win = s.find_window()
        # Panels appear on the right and at the bottom: work area 1000 x 728 of 1024 x 768.
        s.run("xprop", "-root", "-f", "_NET_WORKAREA", "32cccc", "-set", "_NET_WORKAREA", "0, 0, 1000, 728")
        time.sleep(1.0)
        x0, y0, w, h = s.geometry(win)
        check((w, h) == (SIZE, SIZE), f"window size {w}x{h}")

        # The window follows the pointer's delta.
        drag(s, (x0 + 130, y0 + 130), (x0 + 330, y0 + 280))
        x1, y1, _, _ = s.geometry(win)
        check((x1 - x0, y1 - y0) == (200, 150), f"moved by {(x1 - x0, y1 - y0)}, pointer by (200, 150)")

        # Far to the bottom right: 1 pixel inside the screen (1024 - 265 - 1, 768 - 265 - 1),
        # as neither edge comes within 10 pixels of the work area's.
        drag(s, (x1 + 130, y1 + 130), (1020, 765))
        pos = s.geometry(win)[:2]
        check(pos == (758, 502), f"after dragging past the corner the window is at {pos}")

        # Near the top left of the work area it snaps onto its edges.
        x, y, _, _ = s.geometry(win)
        drag(s, (x + 130, y + 130), (130 + 7, 130 + 6))
        pos = s.geometry(win)[:2]
        check(pos == (0, 0), f"near the work area's corner the window is at {pos}, not snapped")

        # "30%": Transparency submenu, fourth level.
        menu(s, win, ["Down", "Return", "Down", "Down", "Down", "Return"])
        want = round(180 / 255 * FULL)
        got = wait_for(lambda v: abs(v - want) <= 1, lambda: opacity(s, win), 3)
        check(abs(got - want) <= 1, f"opacity after 30% is {got}, want {want} (180/255)")

        # Auto: the pointer leaves, comes back (opaque), leaves (back to 30% some 3 s later).
        s.run("xdotool", "mousemove", "900", "600")
        time.sleep(0.5)
        s.run("xdotool", "mousemove", "130", "130")
        got = wait_for(lambda v: v == FULL, lambda: opacity(s, win), 5)
        check(got == FULL, f"opacity with the pointer over the face is {got}")
        s.run("xdotool", "mousemove", "900", "600")
        left_at = time.time()
        time.sleep(1.0)
        check(opacity(s, win) == FULL, "the fade-out started before 3 s had passed")
        got = wait_for(lambda v: abs(v - want) <= 1, lambda: opacity(s, win), 10)
        check(abs(got - want) <= 1, f"opacity after leaving is {got}, want {want}")
        check(time.time() - left_at >= 2.9, "the fade-out came too early")

        # Mousephobia: the first click shows the notice; Return closes it.
        menu(s, win, ["Down", "Down", "Down", "Down", "Return"])
        notice = s.run("xdotool", "search", "--onlyvisible", "--name", "^Orvanta 2007$", check=False).split()
        check(notice, "no Mousephobia notice")
        s.keep_screenshot("notice")
        s.run("xdotool", "key", "Return")
        time.sleep(0.5)
        before = s.geometry(win)[:2]
        # Ctrl held: fearless, the clock stays.
        s.run("xdotool", "keydown", "ctrl", "mousemove", str(before[0] + 120), str(before[1] + 140))
        time.sleep(1.2)
        stay = s.geometry(win)[:2]
        s.run("xdotool", "mousemove", "900", "600", "keyup", "ctrl")
        time.sleep(0.5)
        check(stay == before, f"with Ctrl held the clock moved from {before} to {stay}")
        # Without: the pointer entering the clock makes it glide away.
        s.run("xdotool", "mousemove", str(before[0] + 120), str(before[1] + 140))
        after = wait_for(lambda p: p != before, lambda: s.geometry(win)[:2], 3)
        check(after != before, "the clock did not flee the pointer")
        s.keep_screenshot("fled")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
