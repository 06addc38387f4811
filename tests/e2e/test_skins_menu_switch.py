"""A skin copied in while the clock runs is listed at the next opening of the Skin submenu,
even with its files spelled in capitals, and choosing it gives the window the skin's outline
at the zoom its Defs.ini asks for."""
import os
import time

from harness import Session, check, program_from_argv, round_mask, write_bmp24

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
        win = s.find_window()
        time.sleep(1.5)
        _, _, w, h = s.geometry(win)
        check((w, h) == (SIZE, SIZE), f"window size {w}x{h} before the switch")

        # Copied in while the clock runs.
        folder = os.path.join(s.folder, "Skins", "Wide")
        os.makedirs(folder)
        write_bmp24(os.path.join(folder, "MASK.BMP"), WIDE_W, WIDE_H, ellipse_mask(WIDE_W, WIDE_H))
        with open(os.path.join(folder, "DEFS.INI"), "w") as f:
            f.write("[Zoom]\nValue=4\n")

        s.open_menu(win)
        # Transparency, Zoom, Stay on Top, Mousephobia, Skin; then its second entry.
        s.run("xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Right")
        time.sleep(0.5)
        s.run("xdotool", "key", "Down", "Return")
        deadline = time.time() + 10
        while time.time() < deadline:
            x, y, w, h = s.geometry(win)
            if (w, h) == (ZOOMED_W, ZOOMED_H):
                break
            time.sleep(0.2)
        check((w, h) == (ZOOMED_W, ZOOMED_H), f"window size {w}x{h} after choosing the new skin")

        time.sleep(1.5)
        shot = s.screenshot()
        desktop = shot.pixel(s.width - 1, s.height - 1)
        check(shot.pixel(x + 2, y + 2) == desktop, "the corner outside the ellipse is not see-through")
        check(shot.pixel(x + w // 2, y + h // 2) != desktop, "the middle of the face shows the desktop")
        s.keep_screenshot("wide")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
