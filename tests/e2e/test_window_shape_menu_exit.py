"""The real clock under Xvfb: a round mask gives a round window, the right button opens the
option menu, and "Exit" ends the program with status 0."""
from harness import Session, check, program_from_argv, round_mask, write_bmp24

SIZE = 200


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        win = s.wait_painted()
        x, y, w, h = s.geometry(win)
        check((w, h) == (SIZE, SIZE), f"window size {w}x{h}")

        shot = s.screenshot()
        desktop = shot.pixel(s.width - 1, s.height - 1)
        corner = shot.pixel(x + 3, y + 3)
        centre = shot.pixel(x + w // 2, y + h // 2)
        check(corner == desktop, f"corner outside the mask shows {corner}, desktop is {desktop}")
        check(centre != desktop, f"centre shows the desktop {centre}")

        # The option menu opens at a right click and shows something new on the screen.
        mx, my = s.open_menu(win)
        after = s.screenshot()
        changed = sum(1 for dx in range(10, 120, 7) for dy in range(10, 200, 7)
                      if mx + dx < s.width and my + dy < s.height
                      and after.pixel(mx + dx, my + dy) != shot.pixel(mx + dx, my + dy))
        check(changed > 20, f"no menu appeared ({changed} sample points changed)")

        s.press_menu_entry("Exit1")
        status = s.wait_exit()
        check(status == 0, f"exit status {status}")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
