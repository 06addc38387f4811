"""The information window under Xvfb: shown at first start, hidden by its close button,
shown again from the option menu entry, and the statistics tabs switch with Ctrl+Tab. Closed
when the clock ends, it stays closed at the next start until the menu entry asks for it."""

from harness import Session, check, program_from_argv, round_mask, wait_until, write_bmp24

SIZE = 200
TITLE = "Information / Settings"


def region_differs(a, b, x, y, w, h, step=9):
    return sum(1 for px in range(x, x + w, step) for py in range(y, y + h, step)
               if a.pixel(px, py) != b.pixel(px, py))


def page_changed(s, previous, ix, iy):
    """A screenshot whose page area differs from `previous`, or None."""
    shot = s.screenshot()
    return shot if region_differs(previous, shot, ix + 10, iy + 100, 600, 300) > 10 else None


def close_with_button(s, info):
    """The close button at the bottom right of the window hides it."""
    x, y, w, h = s.geometry(info)
    s.run("xdotool", "mousemove", str(x + w - 6 - 63), str(y + h - 7 - 18), "click", "1")
    wait_until(lambda: not s.visible_windows(TITLE), "the close button to hide the window")


def show_from_menu(s, clock, where, what):
    """Information / Settings in the clock's option menu: the window shows at `where`."""
    s.choose_menu_entry(clock, "IS1")
    info = wait_until(lambda: next(iter(s.visible_windows(TITLE)), None), f"the menu entry to {what} the window")
    # Its place may settle just after it maps.
    wait_until(lambda: s.geometry(info)[:2] == where, lambda: f"{what}: at {s.geometry(info)[:2]}, was at {where}", 5)
    return info


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        clock = s.wait_painted()
        info = s.wait_painted(TITLE)
        ix, iy, iw, ih = s.geometry(info)
        check(iw >= 719 and ih >= 559, f"information window {iw}x{ih}")
        # Keep the clock clear of the information window for the menu click later.
        corner = (s.width - SIZE - 10, s.height - SIZE - 10)
        s.run("xdotool", "windowmove", clock, *map(str, corner))
        wait_until(lambda: s.geometry(clock)[:2] == corner, "the clock moved clear of the information window")

        # Every tab shows something different in the page area.
        first = s.screenshot()
        s.keep_screenshot("tab1")
        previous = first
        for tab in range(2, 11):
            s.run("xdotool", "windowfocus", "--sync", info, check=False)
            s.run("xdotool", "key", "--window", info, "ctrl+Tab")
            shot = wait_until(lambda: page_changed(s, previous, ix, iy),
                              f"tab {tab} to look different from the tab before it (more than 10 points)")
            s.keep_screenshot(f"tab{tab}")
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
        clock = s.wait_painted()
        # What is checked: nothing comes once the face has ticked twice after its first frame,
        # past the moment the window would have come (right after that frame, a second after
        # the start at the latest).
        s.wait_ticks(clock, 2)
        check(not s.visible_windows(TITLE), "the information window came although it was closed")
        show_from_menu(s, clock, (ix, iy), "make after a restart")
        s.keep_screenshot("made-after-restart")
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
