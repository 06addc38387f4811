"""Under a compositing manager (xcompmgr) the "30%" level shows: the clock's black face is
mixed 180/255 into the desktop behind it, and "No Transparency" makes it solid again."""
import subprocess
import time

from harness import CLOCK_ONLY, Session, program_from_argv, round_mask, wait_until, write_bmp24, write_registry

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


def mixed_at_30(face, desktop):
    """The black face mixed 180/255 into the desktop."""
    want = [round(c * (255 - 180) / 255) for c in desktop]
    return all(abs(f - w) <= 2 for f, w in zip(face, want))


def choose_level(s, win, points, entry, shown, what):
    """Chooses a Transparency level, moves the pointer off the face and waits until the face on
    the screen passes `shown(face, desktop)`: well within the 3 s before "Auto" would fade."""
    x, y, w, h = s.geometry(win)
    s.choose_menu_entry(win, "ransparency1", entry)
    s.run("xdotool", "mousemove", str(x + w + 200), str(y + h + 100))
    seen = [None]

    def shows():
        seen[0] = face_and_desktop(s, win, points)
        return shown(*seen[0])
    wait_until(shows, lambda: f"{what}: the face shows {seen[0][0]} over {seen[0][1]}", 2.5)


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        manager = subprocess.Popen(["xcompmgr"], env=s.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            # xcompmgr gives no sign of being ready; it has taken the screen long before the
            # clock's first frame.
            time.sleep(0.5)
            write_registry(s, CLOCK_ONLY)
            s.start()
            win = s.wait_painted()
            points = sample_points(s.geometry(win))
            # Drawn on the screen by the compositor.
            wait_until(lambda: face_and_desktop(s, win, points)[0] == (0, 0, 0),
                       lambda: f"the opaque face: it shows {face_and_desktop(s, win, points)[0]}")

            choose_level(s, win, points, "N301", mixed_at_30, "at 30% the face mixed 180/255 into the desktop")
            s.keep_screenshot("30-percent")
            choose_level(s, win, points, "NoTransparent1", lambda face, _: face == (0, 0, 0),
                         "after No Transparency a solid face")
        finally:
            manager.terminate()
            manager.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
