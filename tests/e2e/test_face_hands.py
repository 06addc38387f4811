"""The real clock under Xvfb with the time pinned at 15:45:30: on the default start and the
12-hour dial the hour, minute and second hands stand where 3:45:30 puts them, in the colours
of the Colored scheme (hour green, minute blue, second red)."""
import math

from harness import Session, check, program_from_argv, round_mask, write_bmp24

SIZE = 265


def dominant(rgb):
    """The channel that clearly leads, or None."""
    names = "rgb"
    order = sorted(range(3), key=lambda i: rgb[i], reverse=True)
    if rgb[order[0]] >= rgb[order[1]] + 40:
        return names[order[0]]
    return None


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    # A frozen wall clock; the program's timers run on the real monotonic clock.
    env = {"FAKETIME_DONT_FAKE_MONOTONIC": "1"}
    with Session(program, files=files, env=env) as s:
        s.start(fake_time="2024-05-17 15:45:30")
        win = s.wait_painted()
        x, y, w, h = s.geometry(win)
        check((w, h) == (SIZE, SIZE), f"window size {w}x{h}")
        shot = s.screenshot()
        s.keep_screenshot("face")

        cx, cy = x + SIZE // 2, y + SIZE // 2
        hands = {
            # name: (degrees clockwise from twelve, colour, distances along the hand to look at)
            "hour": ((3 + 45.5 / 60) * 30, "g", range(25, 56, 5)),
            "minute": (45 * 6, "b", range(40, 81, 5)),  # it steps once a minute
            "second": (30 * 6, "r", list(range(20, 41, 5)) + list(range(78, 96, 4))),
        }
        for name, (degrees, colour, distances) in hands.items():
            a = math.radians(degrees)
            seen = []
            for d in distances:
                px = round(cx + d * math.sin(a))
                py = round(cy - d * math.cos(a))
                seen.append(dominant(shot.pixel(px, py)))
            hits = seen.count(colour)
            check(hits >= len(seen) - 1, f"{name} hand: expected {colour} along it, saw {seen}")
            # Nothing of that colour on the opposite side of the centre.
            opposite = [dominant(shot.pixel(round(cx - d * math.sin(a)), round(cy + d * math.cos(a))))
                        for d in distances]
            check(opposite.count(colour) == 0, f"{name} hand also opposite: {opposite}")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
