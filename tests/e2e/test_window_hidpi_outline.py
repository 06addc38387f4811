"""Sharp at every size, clean at the outline.

At QT_SCALE_FACTOR=2 the Default skin is drawn from its @2x pictures: of its 2 x 2 blocks that
hold detail at most 70 % are one flat colour, where a picture doubled pixel for pixel makes
nearly all of them flat (as it still does for a skin without @2x pictures). At 1.25, 1.5 and
1.75 over a white desktop no pixel of the key colour shows, with or without @2x pictures.
Under a compositor the outline's edge pixels blend with the desktop, at 1 and at 2; without
one the edge is one bit deep."""
import math
import os
import shutil
import subprocess
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, wait_until, write_bmp24, write_registry

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
KEY = (1, 2, 3)


def default_skin(dense):
    """The shipped Default skin's pictures; `dense`: with its @2x set."""
    names = [n for n in os.listdir(ASSETS) if n.lower().endswith(".bmp") and (dense or "@2x" not in n)]
    check(dense is False or "Mask@2x.bmp" in names, "the Default skin ships no Mask@2x.bmp")
    return {n: (lambda p, n=n: shutil.copy(os.path.join(ASSETS, n), p)) for n in names}


def start(s, compositor=False):
    manager = None
    if compositor:
        manager = subprocess.Popen(["xcompmgr"], env=s.tool_env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        # xcompmgr gives no sign of being ready; it has taken the screen long before the
        # clock's first frame.
        time.sleep(0.5)
    write_registry(s, CLOCK_ONLY)
    s.start()
    win = s.wait_painted()
    x, y, w, h = s.geometry(win)
    # On the screen too (a compositor draws it there after the window has it).
    wait_until(lambda: s.screenshot().pixel(x + w // 2, y + h // 4) != (255, 255, 255), "the face on the screen")
    return win, manager


def flat_share(shot, x, y, w, h):
    """Of the 2 x 2 blocks inside the round face whose 4 x 4 surroundings hold more than one
    colour, the share that is one flat colour."""
    cx, cy, r = x + w / 2, y + h / 2, w / 2 * 0.95
    detailed = flat = 0
    for by in range(y + 2, y + h - 2, 2):
        for bx in range(x + 2, x + w - 2, 2):
            if (bx + 1 - cx) ** 2 + (by + 1 - cy) ** 2 > r * r:
                continue
            around = {shot.pixel(bx + i, by + j) for i in range(-1, 3) for j in range(-1, 3)}
            if len(around) == 1:
                continue
            detailed += 1
            flat += len({shot.pixel(bx + i, by + j) for i in (0, 1) for j in (0, 1)}) == 1
    return flat / max(1, detailed)


def sharp_at_two(program):
    shares = {}
    for dense in (True, False):
        with Session(program, files=default_skin(dense), env={"QT_SCALE_FACTOR": "2"}) as s:
            win, _ = start(s)
            x, y, w, h = s.geometry(win)
            check((w, h) == (480, 480), f"the Default skin at 2 is {w} x {h}")
            shares[dense] = flat_share(s.screenshot(), x, y, w, h)
            if dense:
                s.keep_screenshot("default-at-2")
    print(f"flat detailed blocks at 2: {shares[True]:.1%} with @2x pictures, {shares[False]:.1%} without")
    check(shares[True] <= 0.70, f"with @2x pictures {shares[True]:.1%} of the detailed blocks are flat")
    check(shares[False] >= 0.90, f"a skin without @2x pictures should look doubled as before: {shares[False]:.1%}")


def no_key_colour(program):
    for dense in (True, False):
        for scale in ("1.25", "1.5", "1.75"):
            with Session(program, files=default_skin(dense), env={"QT_SCALE_FACTOR": scale}) as s:
                win, _ = start(s)
                x, y, w, h = s.geometry(win)
                shot = s.screenshot()
                keys = [(px, py) for py in range(y, y + h) for px in range(x, x + w) if shot.pixel(px, py) == KEY]
                if keys:
                    s.keep_screenshot(f"key-colour-{scale}")
                check(not keys, f"at {scale} ({'with' if dense else 'without'} @2x) {len(keys)} key-colour "
                                f"pixels show, the first at {keys[:3]}")
                # The outline is there: the desktop in the corner, the face in the middle.
                check(shot.pixel(x, y) == (255, 255, 255), f"at {scale} the corner shows {shot.pixel(x, y)}")
                check(shot.pixel(x + w // 2, y + h // 4) != (255, 255, 255), f"at {scale} no face shows")


def edge_pixels(shot, x, y, w, h, radius, scale):
    """The pixels within three device pixels of the round outline that are neither the face's
    colour nor the desktop's: blends of the two."""
    cx, cy = x + w / 2, y + h / 2
    face = shot.pixel(int(cx + 0.85 * radius), int(cy))
    desktop = shot.pixel(x + w + 20, y + h // 2)
    near = lambda p, q: all(abs(a - b) <= 3 for a, b in zip(p, q))
    blended = 0
    for py in range(y, y + h):
        for px in range(x, x + w):
            if abs(math.hypot(px + 0.5 - cx, py + 0.5 - cy) - radius) > 3 * scale:
                continue
            p = shot.pixel(px, py)
            blended += not near(p, face) and not near(p, desktop)
    return blended


def smooth_under_compositor(program):
    size = 200
    files = {"Mask.bmp": lambda p: write_bmp24(p, size, size, round_mask(size)),
             "mech_0000.bmp": lambda p: write_bmp24(p, size, size, lambda x, y: (200, 0, 0))}
    for scale in (1, 2):
        radius = (size / 2 - 2) * scale
        for compositor in (False, True):
            with Session(program, files=files, env={"QT_SCALE_FACTOR": str(scale)}) as s:
                win, manager = start(s, compositor)
                try:
                    x, y, w, h = s.geometry(win)
                    blended = edge_pixels(s.screenshot(), x, y, w, h, radius, scale)
                    s.keep_screenshot(f"edge-{scale}-{'xcompmgr' if compositor else 'plain'}")
                finally:
                    if manager:
                        manager.terminate()
                        manager.wait()
            print(f"scale {scale}, {'xcompmgr' if compositor else 'no compositor'}: {blended} blended edge pixels")
            if compositor:
                # Most of the circumference: a one-bit edge would blend none.
                check(blended >= 0.4 * 2 * math.pi * radius, f"at {scale} under xcompmgr only {blended} edge pixels blend")
            else:
                check(blended == 0, f"at {scale} without a compositor {blended} edge pixels are neither face nor desktop")


def main():
    program = program_from_argv()
    sharp_at_two(program)
    no_key_colour(program)
    smooth_under_compositor(program)
    print("3 passed, 0 failed")


if __name__ == "__main__":
    main()
