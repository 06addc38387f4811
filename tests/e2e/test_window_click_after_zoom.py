"""The real clock under Xvfb: a right click on the face just after a zoom change from the menu
opens the option menu (it was lost for about a second after the window grew)."""
import time

from harness import Session, program_from_argv, round_mask, wait_until, write_bmp24

SIZE = 200


def menu_opens_at_one_click(s, win, delay, what):
    """Right-clicks the face's middle once, `delay` seconds after the window took its new size;
    a menu must show within three seconds."""
    # The moment after the change is what is checked: a click then was lost.
    time.sleep(delay)
    x, y, w, h = s.geometry(win)
    s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "3")
    wait_until(s.popup_windows, what, 3)


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        win = s.wait_painted()
        # 200 %, then back to 100 %: a clock that grows and one that shrinks.
        for entry, size in (("N2001", (2 * SIZE, 2 * SIZE)), ("N1001", (SIZE, SIZE))):
            s.choose_menu_entry(win, "Zoom1", entry)
            wait_until(lambda: s.geometry(win)[2:] == size,
                       lambda: f"zoom {entry} gave {s.geometry(win)[2:]}, want {size}", 5, interval=0.05)
            menu_opens_at_one_click(s, win, 0.3, f"a right click just after zoom {entry} to open the menu")
            s.run("xdotool", "key", "Escape")
            s.wait_popups_closed("the option menu to close on Escape")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
