"""Files whose headers and values claim far more than the face shows, tried on the real program
under Xvfb: each case needs a clock on the screen, a menu that opens, an Exit that ends the
program and a peak memory (VmHWM over the program's whole life) below a ceiling well above
what the case needs when each decoder and size keeps to what the face draws. Prints each case's
time to a painted clock and its peak memory."""
import os
import struct
import subprocess
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, stored_values, wait_until, \
    write_bmp24, write_registry, wait_exit_with_peak

MB = 1024 * 1024
# Generous for a loaded machine; the figures printed are the real ones.
DEADLINE = 30


def rle8_claiming(path, width, height):
    """An RLE8 bitmap of about 1 kB whose header claims width x height and whose data is the
    end-of-bitmap code alone."""
    palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
    data = b"\x00\x01"
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def solid_black_bmp(path, width, height):
    """A 24-bit all-black bitmap (all clock), written row by row: a screen-sized one in a blink."""
    stride = (width * 3 + 3) & ~3
    header = struct.pack("<2sIHHI", b"BM", 54 + stride * height, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info)
        row = b"\0" * stride
        for _ in range(height):
            f.write(row)


def run_clock(s, peak_limit_mb, while_running=None):
    """Starts the program, waits for its painted face, opens the option menu and chooses
    Exit. Returns the seconds to the painted face and the peak memory."""
    t0 = time.monotonic()
    s.start()
    window = s.wait_painted(timeout=DEADLINE, interval=0.02)
    seconds = time.monotonic() - t0
    if while_running:
        try:
            while_running(window)
        except AssertionError as e:
            print(f"     clock after {seconds:.2f} s", flush=True)
            raise e
    s.run("xdotool", "windowraise", window, check=False)
    s.choose_menu_entry(window, "Exit1")
    status, peak = wait_exit_with_peak(s.proc, DEADLINE)
    print(f"     clock after {seconds:.2f} s, peak {peak:.1f} MB", flush=True)
    check(status == 0, f"exit status {status}")
    check(peak < peak_limit_mb, f"peak memory {peak:.1f} MB, ceiling {peak_limit_mb} MB")
    return window, seconds, peak


def rle_frames(program):
    """100 glass and 100 points frames, each a 1 kB RLE bitmap claiming 16384 x 2048 pixels:
    more frames than the cache holds, each one cheap only when decoded at the face's size."""
    with Session(program) as s:
        write_bmp24(os.path.join(s.folder, "Mask.bmp"), 200, 200, round_mask(200))
        for layer in ("glass", "points"):
            for n in range(100):
                rle8_claiming(os.path.join(s.folder, "%s_%04d.bmp" % (layer, n)), 16384, 2048)
        write_registry(s, CLOCK_ONLY)
        _, seconds, peak = run_clock(s, 100)
        return seconds, peak


def long_language_value(program):
    """A 3.3 MB language file with one 3 MB value: the menu entry it names shows the start
    of it, and the program's memory stays a small multiple of the file."""
    with Session(program) as s:
        value = ("Zoom " * (3 * MB // 5))[:3 * MB]
        with open(os.path.join(s.folder, "big.lang"), "w", encoding="utf-8") as f:
            f.write("[Main]\nLanguage=Big\n[Menu]\nZoom=%s\n" % value)
            f.write("; padding\n" * (300 * 1024 // 10))
        check(os.path.getsize(os.path.join(s.folder, "big.lang")) > 3.2 * MB, "the language file is too small")
        write_registry(s, dict(CLOCK_ONLY, LanguageI=1))

        def menu_opens(window):
            s.open_menu(window)
            s.run("xdotool", "key", "Escape")
            s.wait_popups_closed("the option menu to close")
        _, seconds, peak = run_clock(s, 100, menu_opens)
        return seconds, peak


def screen_sized_skin_at_200(program):
    """A 3840 x 2160 mask stored at 200 % on a 3840 x 2160 screen: the face is no larger than
    the screen, and the user's stored zoom is kept for a screen that can show it. The ceiling is
    what a face of the whole screen costs at 100 % (about 360 MB), with room: at 200 % it
    was four times that."""
    with Session(program, width=3840, height=2160) as s:
        solid_black_bmp(os.path.join(s.folder, "Mask.bmp"), 3840, 2160)
        write_registry(s, dict(CLOCK_ONLY, Zoom=4))

        def fits_the_screen(window):
            _, _, w, h = s.geometry(window)
            check(w <= 3840 and h <= 2160, f"a face of {w} x {h} on a 3840 x 2160 screen")
        _, seconds, peak = run_clock(s, 450, fits_the_screen)
        zoom = stored_values(s).get("Zoom")
        check(zoom == "dword:00000004", f"the stored zoom changed to {zoom}")
        return seconds, peak


def main():
    program = program_from_argv()
    failures = []
    for name, case in (("RLE frames claiming 16384 x 2048", rle_frames),
                       ("a 3 MB language value", long_language_value),
                       ("a screen-sized skin at 200 %", screen_sized_skin_at_200)):
        try:
            case(program)
            print(f"ok   {name}", flush=True)
        except AssertionError as e:
            failures.append(f"{name}: {e}")
            print(f"FAIL {name}: {e}", flush=True)
    if failures:
        raise AssertionError("\n".join(failures))


if __name__ == "__main__":
    main()
