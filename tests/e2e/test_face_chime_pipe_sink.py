"""Chimes into a PulseAudio pipe sink: a sound server of the test's own writes everything it
plays into a FIFO, which the test records. At 10:00:00 with "Every 5 minutes" the clock plays
the skin's 1.2 s bell of 660 Hz once: the recording holds one tone of that length and pitch,
not cut short at its end."""
import os
import shutil
import struct
import subprocess
import threading

from face_support import choose_every_5_minutes, exit_by_menu, sine_wav
from harness import Session, check, program_from_argv, round_mask, wait_until, write_bmp24

SIZE = 200
RATE = 44100
BELL_SECONDS = 1.2
BELL_HZ = 660


class Recorder(threading.Thread):
    def __init__(self, fifo):
        super().__init__(daemon=True)
        self.fifo, self.data, self.stop = fifo, bytearray(), False

    def run(self):
        with open(self.fifo, "rb", buffering=0) as f:
            while not self.stop:
                chunk = f.read(4096)
                if not chunk:
                    break
                self.data += chunk


def loud_at(data, start):
    """Whether any sample from byte offset `start` on is loud."""
    tail = bytes(data[start - start % 2:len(data) // 2 * 2])
    return any(abs(v) > 1500 for v in struct.unpack(f"<{len(tail) // 2}h", tail))


def first_loud(data):
    """The byte offset of the first loud sample, or None."""
    samples = struct.unpack(f"<{len(data) // 2}h", bytes(data[:len(data) // 2 * 2]))
    return next((2 * i for i, v in enumerate(samples) if abs(v) > 1500), None)


def wait_for_startup_bell(recorder):
    """Applying the skin at start rings its bell once; wait until it has rung and faded, so
    that only the chime is recorded afterwards."""
    wait_until(lambda: loud_at(recorder.data, 0), "the bell rung when the skin is applied at start", 20)
    # Half a second of quiet (the sink writes silence between sounds).
    wait_until(lambda: len(recorder.data) > RATE and not loud_at(recorder.data, len(recorder.data) - RATE),
               "the start's bell to fade")


def wait_for_chime(recorder):
    """Until the recording holds the chime and three seconds after its bell's length: time
    for a second bell, or a bell cut in two, to show."""
    def recorded():
        data = bytes(recorder.data)
        start = first_loud(data)
        return start is not None and len(data) >= start + int((BELL_SECONDS + 3.0) * RATE) * 2
    wait_until(recorded, "the chime and three seconds after it in the recording", 30, interval=0.25)


def analyse(data):
    samples = struct.unpack(f"<{len(data) // 2}h", bytes(data[: len(data) // 2 * 2]))
    loud = [i for i, v in enumerate(samples) if abs(v) > 1500]
    check(loud, "nothing was heard")
    first, last = loud[0], loud[-1]
    # Every loud stretch belongs to one bell: no gap longer than a few periods.
    gaps = [b - a for a, b in zip(loud, loud[1:]) if b - a > RATE // 50]
    check(not gaps, f"the sound has gaps of {gaps} samples: more than one bell or a broken one")
    seconds = (last - first + 1) / RATE
    tone = samples[first:last + 1]
    crossings = sum(1 for a, b in zip(tone, tone[1:]) if a < 0 <= b)
    return seconds, crossings / seconds


def main():
    program = program_from_argv()
    if not shutil.which("pulseaudio"):
        raise AssertionError("pulseaudio is missing: run scripts/install-deps.sh")
    files = {
        "Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE)),
        "bell.wav": lambda p: sine_wav(p, BELL_SECONDS, BELL_HZ, rate=RATE),
    }
    with Session(program, files=files, env={"FAKETIME_DONT_FAKE_MONOTONIC": "1"}) as s:
        sound = os.path.join(s.tmp, "sound")
        os.makedirs(sound, mode=0o700)
        fifo, socket = os.path.join(sound, "bell.fifo"), os.path.join(sound, "native")
        os.mkfifo(fifo)
        recorder = Recorder(fifo)
        recorder.start()
        log = os.path.join(s.tmp, "sound.log")
        server_env = dict(s.env, HOME=sound, XDG_RUNTIME_DIR=sound, XDG_CONFIG_HOME=sound)
        server_env.pop("DISPLAY", None)
        server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--log-target=stderr",
             "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
             "-L", f"module-pipe-sink file={fifo} format=s16le rate={RATE} channels=1 "
                   "sink_name=bell use_system_clock_for_timing=yes"],
            env=server_env, stdout=subprocess.DEVNULL, stderr=open(log, "wb"))
        try:
            wait_until(lambda: os.path.exists(socket) or server.poll() is not None,
                       lambda: f"the sound server's socket: {open(log).read()[-800:]}", 10)
            check(server.poll() is None, f"the sound server ended: {open(log).read()[-800:]}")
            s.env["PULSE_SERVER"] = f"unix:{socket}"
            s.start(fake_time="@2024-05-17 10:00:00")
            win = s.wait_painted()
            wait_for_startup_bell(recorder)
            recorder.data.clear()
            choose_every_5_minutes(s, win)
            wait_for_chime(recorder)
            check(s.proc.poll() is None, "the clock ended after the chime")
            seconds, pitch = analyse(recorder.data)
            print(f"bell heard for {seconds:.3f} s at {pitch:.1f} Hz")
            check(abs(seconds - BELL_SECONDS) < 0.03, f"bell length {seconds:.3f} s")
            check(abs(pitch - BELL_HZ) < 5, f"bell pitch {pitch:.1f} Hz")
            exit_by_menu(s, win)
        finally:
            recorder.stop = True
            server.terminate()
            server.wait(timeout=10)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
