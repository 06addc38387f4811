"""Skin switches on the real program, each reached the way a user reaches it:
an animated skin (stored, applied at start-up) followed by the still Default skin from the
menu shows Default's own picture at once, not the animated skin's frames; and a still skin
whose Defs.ini turns Mousephobia on, chosen from a still skin, flees the pointer."""
import os

from face_support import close_to, face_colour
from harness import CLOCK_ONLY, Session, program_from_argv, round_mask, wait_until, write_bmp24, write_registry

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


def wait_colour(s, win, want, what):
    wait_until(lambda: close_to(face_colour(s, win), want), lambda: f"{what}: the face shows {face_colour(s, win)}",
               8, interval=0.3)


def choose_skin(s, win, *names):
    s.choose_menu_entry(win, "Skin1", *names)
    # Off the face, so that only Mousephobia can move the clock.
    s.run("xdotool", "mousemove", "5", "5")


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
        win = s.wait_painted()
        wait_colour(s, win, RED, "the stored animated skin")

        choose_skin(s, win, "Default1")
        wait_colour(s, win, GREEN, "after Anim -> Default, Default's picture")
        s.keep_screenshot("default-after-anim")

        choose_skin(s, win, "Phobic")
        wait_colour(s, win, BLUE, "the Phobic skin")
        x, y, w, h = s.geometry(win)
        s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
        wait_until(lambda: s.geometry(win)[:2] != (x, y),
                   "a skin with MousePhobia=1 reached from a still skin to flee the pointer", 8, interval=0.2)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
