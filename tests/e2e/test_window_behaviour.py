"""The real clock under Xvfb, driven with xdotool: dragging stops 1 pixel inside the screen
and snaps onto the work area, "30%" sets the window opacity, "Auto" turns the clock opaque
under the pointer and back after it left, and Mousephobia makes it flee the pointer unless
Ctrl is held."""
import time

from harness import FULL_OPACITY as FULL
from harness import Session, check, opacity, program_from_argv, round_mask, wait_until, write_bmp24

SIZE = 265


def drag(s, start, end, steps=8):
    s.run("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        s.run("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.03)  # a hand's pace
    time.sleep(0.2)  # held a moment at the end, as a hand does
    s.run("xdotool", "mouseup", "1")


def position_at_rest(s, win, what="the window to stand still after the drag"):
    """Where the window stands once it has stopped moving (a drag, a flight): the same place
    twice in a row."""
    last = None

    def settled():
        nonlocal last
        now = s.geometry(win)[:2]
        found, last = (now if now == last else None), now
        return found
    return wait_until(settled, what, interval=0.2)


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        # Panels appear on the right and at the bottom: work area 1000 x 728 of 1024 x 768.
        s.run("xprop", "-root", "-f", "_NET_WORKAREA", "32cccc", "-set", "_NET_WORKAREA", "0, 0, 1000, 728")
        win = s.wait_painted()
        x0, y0, w, h = s.geometry(win)
        check((w, h) == (SIZE, SIZE), f"window size {w}x{h}")

        # The window follows the pointer's delta.
        drag(s, (x0 + 130, y0 + 130), (x0 + 330, y0 + 280))
        x1, y1 = position_at_rest(s, win)
        check((x1 - x0, y1 - y0) == (200, 150), f"moved by {(x1 - x0, y1 - y0)}, pointer by (200, 150)")

        # Far to the bottom right: 1 pixel inside the screen (1024 - 265 - 1, 768 - 265 - 1),
        # as neither edge comes within 10 pixels of the work area's.
        drag(s, (x1 + 130, y1 + 130), (1020, 765))
        pos = position_at_rest(s, win)
        check(pos == (758, 502), f"after dragging past the corner the window is at {pos}")

        # Near the top left of the work area it snaps onto its edges.
        x, y, _, _ = s.geometry(win)
        drag(s, (x + 130, y + 130), (130 + 7, 130 + 6))
        pos = position_at_rest(s, win)
        check(pos == (0, 0), f"near the work area's corner the window is at {pos}, not snapped")

        # "30%".
        s.choose_menu_entry(win, "ransparency1", "N301")
        want = round(180 / 255 * FULL)
        wait_until(lambda: abs(opacity(s, win) - want) <= 1,
                   lambda: f"opacity {want} (180/255) after 30%: it is {opacity(s, win)}", 3)

        # Auto: the pointer leaves, comes back (opaque), leaves (back to 30% some 3 s later).
        s.run("xdotool", "mousemove", "900", "600")
        # Away a moment, as a hand is: an enter within 300 ms of the menu's closing is the menu
        # giving the pointer back, which the clock rightly takes as no arrival.
        time.sleep(0.5)
        s.run("xdotool", "mousemove", "130", "130")
        wait_until(lambda: opacity(s, win) == FULL,
                   lambda: f"opaque with the pointer over the face: opacity {opacity(s, win)}", 5)
        s.run("xdotool", "mousemove", "900", "600")
        left_at = time.time()
        # What is checked: nothing fades within the first second of the three.
        time.sleep(1.0)
        check(opacity(s, win) == FULL, "the fade-out started before 3 s had passed")
        wait_until(lambda: abs(opacity(s, win) - want) <= 1,
                   lambda: f"opacity {want} after leaving: it is {opacity(s, win)}", 10)
        check(time.time() - left_at >= 2.9, "the fade-out came too early")

        # Mousephobia: the first click shows the notice; Return closes it.
        s.choose_menu_entry(win, "MouseTransparent1")
        notice = wait_until(lambda: s.visible_windows("Orvanta 2007"), "the Mousephobia notice", 5)
        s.keep_screenshot("notice")
        s.run("xdotool", "key", "Return")
        wait_until(lambda: not s.visible_windows("Orvanta 2007"), "the notice to close on Return")
        # Turned on with the pointer still near the menu's place, the clock may be gliding away.
        before = position_at_rest(s, win, "the clock to stand still after Mousephobia came on")
        # Ctrl held: fearless, the clock stays.
        s.run("xdotool", "keydown", "ctrl", "mousemove", str(before[0] + 120), str(before[1] + 140))
        # What is checked: the clock stays put for a while (a flight begins at once).
        time.sleep(1.2)
        stay = s.geometry(win)[:2]
        s.run("xdotool", "mousemove", "900", "600", "keyup", "ctrl")
        # Away for a moment, as a user's hand is, before it comes back without Ctrl.
        time.sleep(0.5)
        check(stay == before, f"with Ctrl held the clock moved from {before} to {stay}")
        # Without: the pointer entering the clock makes it glide away.
        s.run("xdotool", "mousemove", str(before[0] + 120), str(before[1] + 140))
        wait_until(lambda: s.geometry(win)[:2] != before, "the clock to flee the pointer", 3)
        s.keep_screenshot("fled")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
