"""Under a compositing manager (xcompmgr) the "30%" level shows: the clock's black face is
mixed 180/255 into the desktop behind it, and "No Transparency" makes it solid again."""
import subprocess
import time

from harness import Session, check, program_from_argv, round_mask, write_bmp24

SIZE = 200


def face_and_desktop(s, win):
    x, y, w, h = s.geometry(win)
    shot = s.screenshot()
    return shot.pixel(x + w // 2, y + h // 2), shot.pixel(x + w + 40, y + h // 2)


def choose_level(s, win, downs):
    x, y, w, h = s.geometry(win)
    s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "3")
    time.sleep(0.6)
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
            s.start()
            win = s.find_window()
            time.sleep(1.0)
            face, desktop = face_and_desktop(s, win)
            check(face == (0, 0, 0), f"the opaque face shows {face}")

            choose_level(s, win, 3)  # "30%"
            face, desktop = face_and_desktop(s, win)
            s.keep_screenshot("30-percent")
            want = [round(c * (255 - 180) / 255) for c in desktop]
            check(all(abs(f - w) <= 2 for f, w in zip(face, want)),
                  f"at 30% the face shows {face} over {desktop}; want about {want}")

            choose_level(s, win, 0)  # "No Transparency"
            face, _ = face_and_desktop(s, win)
            check(face == (0, 0, 0), f"after No Transparency the face shows {face}")
        finally:
            manager.terminate()
            manager.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
