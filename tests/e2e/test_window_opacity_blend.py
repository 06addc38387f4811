"""Under a compositing manager (xcompmgr) the "30%" level shows: the clock's black face is
mixed 180/255 into the desktop behind it, and "No Transparency" makes it solid again."""
import subprocess
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, write_bmp24, write_registry

SIZE = 200


def sample_points(win_geometry):
    """Points inside the round face, away from its edge."""
    x, y, w, h = win_geometry
    r = w * 0.35
    return [(int(x + w / 2 + dx * r / 3), int(y + h / 2 + dy * r / 3))
            for dx in range(-3, 4) for dy in range(-3, 4) if dx * dx + dy * dy <= 9]


def face_and_desktop(s, win, points):
    """The colour most of the plain face points show (hands and texts move over a few)."""
    x, y, w, h = s.geometry(win)
    shot = s.screenshot()
    colours = [shot.pixel(px, py) for px, py in points]
    face = max(set(colours), key=colours.count)
    return face, shot.pixel(x + w + 40, y + h // 2)


def choose_level(s, win, downs):
    x, y, w, h = s.geometry(win)
    s.open_menu(win)
    s.run("xdotool", "key", "--delay", "80", "Down", "Return", *(["Down"] * downs), "Return")
    time.sleep(0.5)
    s.run("xdotool", "mousemove", str(x + w + 200), str(y + h + 100))
    time.sleep(1.0)  # well within the 3 s before "Auto" would fade


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        manager = subprocess.Popen(["xcompmgr"], env=s.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            time.sleep(0.5)
            write_registry(s, CLOCK_ONLY)
            s.start()
            win = s.find_window()
            time.sleep(1.0)
            points = sample_points(s.geometry(win))
            face, desktop = face_and_desktop(s, win, points)
            check(face == (0, 0, 0), f"the opaque face shows {face}")

            choose_level(s, win, 3)  # "30%"
            face, desktop = face_and_desktop(s, win, points)
            s.keep_screenshot("30-percent")
            want = [round(c * (255 - 180) / 255) for c in desktop]
            check(all(abs(f - w) <= 2 for f, w in zip(face, want)),
                  f"at 30% the face shows {face} over {desktop}; want about {want}")

            choose_level(s, win, 0)  # "No Transparency"
            face, _ = face_and_desktop(s, win, points)
            check(face == (0, 0, 0), f"after No Transparency the face shows {face}")
        finally:
            manager.terminate()
            manager.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
