"""A skin copied in while the clock runs is listed at the next opening of the Skin submenu,
even with its files spelled in capitals, and choosing it gives the window the skin's outline
at the zoom its Defs.ini asks for."""
import os

from harness import Session, check, program_from_argv, round_mask, wait_until, write_bmp24

SIZE = 200
WIDE_W, WIDE_H = 180, 120
ZOOMED_W, ZOOMED_H = 2 * WIDE_W, 2 * WIDE_H  # the skin's DEFS.INI asks for 200 %


def ellipse_mask(width, height):
    def pixel(x, y):
        dx = (x + 0.5 - width / 2) / (width / 2)
        dy = (y + 0.5 - height / 2) / (height / 2)
        return (0, 0, 0) if dx * dx + dy * dy <= 1 else (255, 255, 255)
    return pixel


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        s.start()
        win = s.wait_painted()
        _, _, w, h = s.geometry(win)
        check((w, h) == (SIZE, SIZE), f"window size {w}x{h} before the switch")

        # Copied in while the clock runs.
        folder = os.path.join(s.folder, "Skins", "Wide")
        os.makedirs(folder)
        write_bmp24(os.path.join(folder, "MASK.BMP"), WIDE_W, WIDE_H, ellipse_mask(WIDE_W, WIDE_H))
        with open(os.path.join(folder, "DEFS.INI"), "w") as f:
            f.write("[Zoom]\nValue=4\n")

        s.choose_menu_entry(win, "Skin1", "Wide")
        wait_until(lambda: s.geometry(win)[2:] == (ZOOMED_W, ZOOMED_H),
                   lambda: f"the new skin's size: window size {s.geometry(win)[2:]}, want {ZOOMED_W}x{ZOOMED_H}", 10)
        x, y, w, h = s.geometry(win)

        def outline():
            shot = s.screenshot()
            desktop = shot.pixel(s.width - 1, s.height - 1)
            return shot.pixel(x + 2, y + 2) == desktop and shot.pixel(x + w // 2, y + h // 2) != desktop
        wait_until(outline, "the ellipse's outline: the corner see-through, the middle of the face not")
        s.keep_screenshot("wide")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
