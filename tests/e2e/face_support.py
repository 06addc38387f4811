"""Helpers of the face, skin and chime end-to-end tests."""
import math
import os
import struct

from harness import check, wait_until


def sine_wav(path, seconds, hz, rate=44100, amplitude=12000):
    """A mono 16-bit WAV of a sine tone."""
    n = int(rate * seconds)
    pcm = b"".join(struct.pack("<h", int(amplitude * math.sin(2 * math.pi * hz * i / rate)))
                   for i in range(n))
    header = (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt "
              + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
              + b"data" + struct.pack("<I", len(pcm)))
    with open(path, "wb") as f:
        f.write(header + pcm)


def no_pulse_autospawn(session):
    """A sound client of this session never starts a sound server of its own."""
    folder = os.path.join(session.env["XDG_CONFIG_HOME"], "pulse")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "client.conf"), "w") as f:
        f.write("autospawn = no\n")


def choose_every_5_minutes(session, window):
    """Sound > "Every 5 minutes" from the option menu; returns once the menu has closed."""
    session.choose_menu_entry(window, "Sound1", "every5minutes1")
    session.wait_popups_closed("the option menu to close after the choice")


def exit_by_menu(session, window):
    session.choose_menu_entry(window, "Exit1")
    status = session.wait_exit()
    check(status == 0, f"exit status {status}")


def face_colour(s, win, shot=None):
    """The colour most points of the face show (hands and marks cover a few)."""
    x, y, w, h = s.geometry(win)
    shot = shot or s.screenshot()
    colours = [shot.pixel(x + w // 2 + dx * w // 10, y + h // 2 + dy * h // 10)
               for dx in range(-3, 4) for dy in range(-3, 4) if dx * dx + dy * dy <= 9]
    return max(set(colours), key=colours.count)


def close_to(a, b):
    """The same skin colour: the lens and the glass tint the face, so the strongest channel decides."""
    return max(range(3), key=lambda i: a[i]) == max(range(3), key=lambda i: b[i]) and max(a) - min(a) > 60
