"""Skin switches on the real program, each reached the way a user reaches it:
an animated skin (stored, applied at start-up) followed by the still Default skin from the
menu shows Default's own picture at once, not the animated skin's frames; and a still skin
whose Defs.ini turns Mousephobia on, chosen from a still skin, flees the pointer."""
import os
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, write_bmp24, write_registry

SIZE = 200
RED, GREEN, BLUE = (220, 30, 30), (30, 200, 30), (30, 30, 220)


def solid(colour):
    return lambda x, y: colour


def skin(folder, frames, defs=None):
    os.makedirs(folder, exist_ok=True)
    write_bmp24(os.path.join(folder, "Mask.bmp"), SIZE, SIZE, round_mask(SIZE))
    for name, colour in frames.items():
        write_bmp24(os.path.join(folder, name), SIZE, SIZE, solid(colour))
    if defs:
        with open(os.path.join(folder, "Defs.ini"), "w") as f:
            f.write(defs)


def face_colour(s, win):
    """The colour most points of the face show (hands and marks cover a few)."""
    x, y, w, h = s.geometry(win)
    shot = s.screenshot()
    colours = [shot.pixel(x + w // 2 + dx * w // 10, y + h // 2 + dy * h // 10)
               for dx in range(-3, 4) for dy in range(-3, 4) if dx * dx + dy * dy <= 9]
    return max(set(colours), key=colours.count)


def close_to(a, b):
    """The same skin colour: the lens and the glass tint the face, so the strongest channel decides."""
    return max(range(3), key=lambda i: a[i]) == max(range(3), key=lambda i: b[i]) and max(a) - min(a) > 60


def wait_colour(s, win, want, timeout=8):
    deadline = time.time() + timeout
    got = None
    while time.time() < deadline:
        got = face_colour(s, win)
        if close_to(got, want):
            return got
        time.sleep(0.3)
    return got


def choose_skin(s, win, downs):
    """Skin submenu (fifth entry), then `downs` entries below "Default"."""
    s.open_menu(win)
    s.run("xdotool", "key", "--delay", "80", "Down", "Down", "Down", "Down", "Down", "Right")
    time.sleep(0.5)
    s.run("xdotool", "key", "--delay", "80", *(["Down"] * downs), "Return")
    # Off the face, so that only Mousephobia can move the clock.
    s.run("xdotool", "mousemove", "5", "5")
    time.sleep(1.0)


def main():
    program = program_from_argv()
    with Session(program) as s:
        # Default: still, no Defs.ini, green. "Anim": red, two frames. "Phobic": still, blue,
        # Mousephobia from its Defs.ini. The marks stay off the sampled points.
        skin(s.folder, {"mech_0000.bmp": GREEN})
        skin(os.path.join(s.folder, "Skins", "Anim"), {"mech_0000.bmp": RED, "mech_0001.bmp": RED})
        skin(os.path.join(s.folder, "Skins", "Phobic"), {"mech_0000.bmp": BLUE}, "[Main]\nMousePhobia=1\n")
        write_registry(s, dict(CLOCK_ONLY, Skin="Anim"))
        s.run("xdotool", "mousemove", "5", "5")
        s.start()
        win = s.find_window()
        got = wait_colour(s, win, RED)
        check(close_to(got, RED), f"the stored animated skin shows {got}")

        choose_skin(s, win, 0)  # Default
        got = wait_colour(s, win, GREEN)
        s.keep_screenshot("default-after-anim")
        check(close_to(got, GREEN), f"after Anim -> Default the face shows {got}, not Default's picture")

        choose_skin(s, win, 2)  # Anim, Phobic
        got = wait_colour(s, win, BLUE)
        check(close_to(got, BLUE), f"the Phobic skin shows {got}")
        x, y, w, h = s.geometry(win)
        s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        deadline = time.time() + 8
        moved = (x, y)
        while time.time() < deadline and moved == (x, y):
            time.sleep(0.2)
            moved = s.geometry(win)[:2]
        check(moved != (x, y), "a skin with MousePhobia=1 reached from a still skin did not flee the pointer")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
