"""The real clock under Xvfb: a right click on the face just after a zoom change from the menu
opens the option menu (it was lost for about a second after the window grew)."""
import time

from harness import Session, check, program_from_argv, round_mask, write_bmp24

SIZE = 200
ZOOM = 2  # the Zoom entry of the option menu as the keyboard reaches it


def menu_opens_at_one_click(s, win, delay):
    """Right-clicks the face's middle once, `delay` seconds after the window took its new size,
    and tells whether a menu showed within three seconds."""
    time.sleep(delay)
    x, y, w, h = s.geometry(win)
    before = s.program_windows()
    s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "3")
    deadline = time.time() + 3
    while time.time() < deadline:
        if s.program_windows() - before:
            return True
        time.sleep(0.1)
    return False


def wait_size(s, win, size, timeout=5):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if s.geometry(win)[2:] == size:
            return True
        time.sleep(0.05)
    return False


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        win = s.find_window()
        time.sleep(1.5)
        # 200 %, then back to 100 %: a clock that grows and one that shrinks.
        for sub, size in ((5, (2 * SIZE, 2 * SIZE)), (3, (SIZE, SIZE))):
            s.open_menu(win)
            s.run("xdotool", "key", "--delay", "60", *(["Down"] * ZOOM), "Right",
                  *(["Down"] * (sub - 1)), "Return")
            check(wait_size(s, win, size), f"zoom item {sub} gave {s.geometry(win)[2:]}, want {size}")
            check(menu_opens_at_one_click(s, win, 0.3), f"a right click just after zoom item {sub} opened no menu")
            s.run("xdotool", "key", "Escape")
            time.sleep(0.5)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
