"""Helpers of the face and chime end-to-end tests."""
import math
import os
import struct
import time

from harness import check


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
    """Opens the option menu and picks Sound > "Every 5 minutes" with the keyboard.
    From a fresh menu Up selects "Exit"; six more reach "Sound" (separators are skipped)."""
    session.open_menu(window)
    keys = ["Up"] * 7 + ["Right"]
    session.run("xdotool", "key", "--delay", "80", *keys)
    time.sleep(0.5)
    session.run("xdotool", "key", "--delay", "80", "Down", "Return")
    time.sleep(0.5)


def exit_by_menu(session, window):
    session.open_menu(window)
    session.run("xdotool", "key", "Up", "Return")
    status = session.wait_exit()
    check(status == 0, f"exit status {status}")
