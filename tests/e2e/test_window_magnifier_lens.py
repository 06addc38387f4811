"""The magnifier lens on the real program: over a white desktop the grey face is lightened by a
third, over a black one darkened by a third, and the lens never shows the clock itself (which
would keep the face at its own grey over the black desktop)."""
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, write_bmp24, write_registry

SIZE = 200
GREY = 90


def majority_face(s, win):
    x, y, w, h = s.geometry(win)
    shot = s.screenshot()
    r = w * 0.35
    colours = [shot.pixel(int(x + w / 2 + dx * r / 3), int(y + h / 2 + dy * r / 3))
               for dx in range(-3, 4) for dy in range(-3, 4) if dx * dx + dy * dy <= 9]
    return max(set(colours), key=colours.count)


def face_over(program, root):
    files = {
        "Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE)),
        "mech_0000.bmp": lambda p: write_bmp24(p, SIZE, SIZE, lambda x, y: (GREY, GREY, GREY)),
    }
    with Session(program, files=files, root=root) as s:
        write_registry(s, dict(CLOCK_ONLY, Left=300, Top=200))
        s.start()
        win = s.find_window()
        time.sleep(2.5)
        face = majority_face(s, win)
        # A drag moves the lens over new desktop; the clock must not see itself there.
        x, y, w, h = s.geometry(win)
        s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "mousedown", "1",
              "mousemove", str(x + w // 2 + 60), str(y + h // 2 + 40), "mouseup", "1")
        time.sleep(2.0)
        moved = majority_face(s, win)
        s.keep_screenshot(f"lens-{root}")
        return face, moved


def main():
    program = program_from_argv()
    white = [(2 * GREY + 255) // 3] * 3
    black = [(2 * GREY + 0) // 3] * 3
    for root, want in (("white", white), ("black", black)):
        for label, face in zip(("still", "after a drag"), face_over(program, root)):
            check(all(abs(f - w) <= 2 for f, w in zip(face, want)),
                  f"over a {root} desktop ({label}) the face shows {face}; want about {want}")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
