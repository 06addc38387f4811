"""Helpers of the magnifier lens end-to-end tests: a round grey still clock, and the colour
most of its face shows."""
from harness import round_mask, write_bmp24

SIZE = 200
GREY = 90


def grey_clock_files():
    """A still skin: a round mask and one grey frame."""
    return {
        "Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE)),
        "mech_0000.bmp": lambda p: write_bmp24(p, SIZE, SIZE, lambda x, y: (GREY, GREY, GREY)),
    }


def lens_mix(colour):
    """What the lens makes of the grey face over a desktop of `colour`: a third of it."""
    return tuple((2 * GREY + c) // 3 for c in colour)


def majority_face(session, window, shot=None, at=(0, 0)):
    """The colour of most points inside the face's middle, where the hands seldom are; or
    around a point `at` off the middle (in parts of the face's size)."""
    x, y, w, h = session.geometry(window)
    shot = shot or session.screenshot()
    r = w * (0.35 if at == (0, 0) else 0.08)
    cx, cy = x + w / 2 + at[0] * w, y + h / 2 + at[1] * h
    colours = [shot.pixel(int(cx + dx * r / 3), int(cy + dy * r / 3))
               for dx in range(-3, 4) for dy in range(-3, 4) if dx * dx + dy * dy <= 9]
    return max(set(colours), key=colours.count)


def near(colour, want, slack=2):
    return all(abs(a - b) <= slack for a, b in zip(colour, want))
