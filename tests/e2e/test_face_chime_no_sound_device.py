"""Chimes on a machine without any sound device: the clock strikes "Every 5 minutes" at
10:00:00 with the skin's bell.wav present, finds no device (no sound card, no sound server),
falls back to the desktop's bell and keeps running and drawing, without a word of the sound
library on the terminal; "Exit" still ends it cleanly."""
from face_support import choose_every_5_minutes, exit_by_menu, no_pulse_autospawn, sine_wav
from harness import Session, check, program_from_argv, round_mask, wait_until, write_bmp24

SIZE = 200


def main():
    program = program_from_argv()
    files = {
        "Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE)),
        "bell.wav": lambda p: sine_wav(p, 0.5, 880),
    }
    env = {"FAKETIME_DONT_FAKE_MONOTONIC": "1", "PULSE_SERVER": "", "AUDIODEV": ""}
    with Session(program, files=files, env=env) as s:
        no_pulse_autospawn(s)
        # Starts 10:00:00 and runs on: the first ticks after the choice lie in a matching minute.
        s.start(fake_time="@2024-05-17 10:00:00")
        win = s.wait_painted()
        choose_every_5_minutes(s, win)
        first = s.screenshot()
        x, y, w, h = s.geometry(win)

        def ticked():
            s.check_running()
            second = s.screenshot()
            return sum(1 for dx in range(w) for dy in range(0, h, 2)
                       if first.pixel(x + dx, y + dy) != second.pixel(x + dx, y + dy)) > 20
        wait_until(ticked, "the face ticking on after the chime (more than 20 pixels changed)")
        exit_by_menu(s, win)
        # The sound library's complaints go to our logging category, not to the terminal.
        output = s.proc.stdout.read().decode(errors="replace")
        check("ALSA lib" not in output, "the sound library wrote to the terminal:\n" + output[:800])
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
