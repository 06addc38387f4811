"""The information window under Xvfb: shown at first start, hidden by its close button,
shown again from the option menu entry, and the statistics tabs switch with Ctrl+Tab. Closed
when the clock ends, it stays closed at the next start until the menu entry asks for it."""
import time

from harness import Session, check, program_from_argv, round_mask, write_bmp24

SIZE = 200
TITLE = "Information / Settings"


def visible(s, name):
    out = s.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False)
    return out.split()


def wait_for(predicate, message, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.2)
    raise AssertionError(message)


def region_differs(a, b, x, y, w, h, step=9):
    return sum(1 for px in range(x, x + w, step) for py in range(y, y + h, step)
               if a.pixel(px, py) != b.pixel(px, py))


def close_with_button(s, info):
    """The close button at the bottom right of the window hides it."""
    x, y, w, h = s.geometry(info)
    s.run("xdotool", "mousemove", str(x + w - 6 - 63), str(y + h - 7 - 18), "click", "1")
    wait_for(lambda: not visible(s, TITLE), "the close button did not hide the window")


def show_from_menu(s, clock, where, what):
    """Information / Settings in the clock's option menu: the window shows at `where`."""
    s.open_menu(clock)
    s.run("xdotool", "key", "Up", "Up", "Up", "Up", "Return")
    wait_for(lambda: visible(s, TITLE), f"the menu entry did not {what} the window")
    time.sleep(0.5)
    info = visible(s, TITLE)[0]
    check(s.geometry(info)[:2] == where, f"{what}: at {s.geometry(info)[:2]}, was at {where}")
    return info


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        clock = s.find_window()
        info = s.find_window(TITLE)
        time.sleep(1.0)
        ix, iy, iw, ih = s.geometry(info)
        check(iw >= 719 and ih >= 559, f"information window {iw}x{ih}")
        # Keep the clock clear of the information window for the menu click later.
        s.run("xdotool", "windowmove", clock, str(s.width - SIZE - 10), str(s.height - SIZE - 10))
        time.sleep(0.5)

        # Every tab shows something different in the page area.
        first = s.screenshot()
        s.keep_screenshot("tab1")
        previous = first
        for tab in range(2, 11):
            s.run("xdotool", "windowfocus", "--sync", info, check=False)
            s.run("xdotool", "key", "--window", info, "ctrl+Tab")
            time.sleep(0.6)
            shot = s.screenshot()
            s.keep_screenshot(f"tab{tab}")
            changed = region_differs(previous, shot, ix + 10, iy + 100, 600, 300)
            check(changed > 10, f"tab {tab} looks like the tab before it ({changed} points changed)")
            previous = shot

        # The close button at the bottom right hides the window.
        close_with_button(s, info)
        check(s.proc.poll() is None, "the program ended with the information window")

        # Information / Settings in the option menu shows it again, where it was.
        info = show_from_menu(s, clock, (ix, iy), "show again")
        s.keep_screenshot("reopened")

        # Closed again and the clock ended: the next start shows the clock alone, and the menu
        # entry brings the window where it was.
        close_with_button(s, info)
        s.proc.terminate()
        s.proc.wait(timeout=15)
        s.start()
        clock = s.find_window()
        time.sleep(2.5)  # past the moment the window would have come after the first frame
        check(not visible(s, TITLE), "the information window came although it was closed")
        show_from_menu(s, clock, (ix, iy), "make after a restart")
        s.keep_screenshot("made-after-restart")
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
