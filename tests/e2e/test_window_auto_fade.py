""""Auto" fading on the real window at 50 %: entering the face fades the window opacity up
to full in several steps that reach the window at once (read from _NET_WM_WINDOW_OPACITY
as the X server gets them), and leaving fades it back down three seconds later, from where
it stands, without a flash of full opacity."""
import subprocess
import threading
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, wait_until, write_bmp24, write_registry

SIZE = 200


class OpacityWatch:
    """xprop -spy prints every change of the property: (time, opacity 0..255) pairs."""

    def __init__(self, s, win):
        self.changes = []
        self.proc = subprocess.Popen(["xprop", "-spy", "-id", win, "_NET_WM_WINDOW_OPACITY"], env=s.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            value = line.rsplit("=", 1)[-1].strip()
            alpha = round(int(value) * 255 / 0xFFFFFFFF) if value.isdigit() else 255  # deleted: opaque
            self.changes.append((time.monotonic(), alpha))

    def since(self, t):
        return [(at - t, alpha) for at, alpha in list(self.changes) if at >= t]

    def at(self, alpha):
        """Whether the last change set `alpha`."""
        return bool(self.changes) and self.changes[-1][1] == alpha

    def stop(self):
        self.proc.kill()
        self.proc.wait()


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        write_registry(s, dict(CLOCK_ONLY, Transparency=5))
        s.run("xdotool", "mousemove", "1000", "740")
        s.start()
        win = s.find_window()
        watch = OpacityWatch(s, win)
        try:
            wait_until(lambda: watch.at(127), lambda: f"the 50 % level on the window: {watch.changes}", 10, interval=0.02)
            # Drawn, as a user sees it before the pointer comes.
            s.wait_painted()
            x, y, w, h = s.geometry(win)

            entered = time.monotonic()
            s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
            wait_until(lambda: watch.at(255), lambda: f"entering to make the clock opaque: {watch.since(entered)}", 5,
                       interval=0.02)
            fade_in = watch.since(entered)
            between = {a for _, a in fade_in if 127 < a < 255}
            check(len(between) >= 3, f"entering jumped instead of fading: {fade_in}")
            # Generous for a loaded machine; a fade that waits for the face tick takes a second a step.
            check(fade_in[0][0] < 0.5, f"the fade began {fade_in[0][0]:.2f} s after entering")
            check(fade_in[-1][0] < 1.5, f"the fade took {fade_in[-1][0]:.2f} s")
            check(all(b >= a for (_, a), (_, b) in zip(fade_in, fade_in[1:])), f"not a rising fade: {fade_in}")

            left = time.monotonic()
            s.run("xdotool", "mousemove", "1000", "740")
            wait_until(lambda: watch.at(127), lambda: f"leaving to fade back: {watch.since(left)}", 10, interval=0.02)
            fade_out = watch.since(left)
            check(fade_out[0][0] > 2.5, f"the fade-out began {fade_out[0][0]:.2f} s after leaving, not 3 s")
            check(all(a < 255 for _, a in fade_out), f"the fade-out flashed fully opaque: {fade_out}")
            check(len({a for _, a in fade_out if 127 < a < 255}) >= 3, f"leaving jumped: {fade_out}")
        finally:
            watch.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
