"""Whole-process CPU of the running clock under Xvfb, with the information window shown
and with it hidden by its close button.

usage: python3 process_cpu.py PATH_TO_ORVANTA [SECONDS] [--animated]
With --animated the program folder gets a mech frame, so the face ticks every 200 ms as
with an animated skin; without it the face ticks once a second. Prints the CPU share of one core used by the program over each measuring period."""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from harness import Session, round_mask, write_bmp24  # noqa: E402

SIZE = 200
TITLE = "Information / Settings"


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime


def measure(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0) * 100


def main():
    program = os.path.abspath(sys.argv[1])
    args = [a for a in sys.argv[2:] if not a.startswith("--")]
    seconds = float(args[0]) if args else 30
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    if "--animated" in sys.argv:
        files["mech_0001.bmp"] = lambda p: write_bmp24(p, SIZE, SIZE, lambda x, y: (40, 90, 160))
    with Session(program, files=files) as s:
        s.start()
        s.find_window()
        info = s.find_window(TITLE)
        time.sleep(3)  # start-up settles
        shown = measure(s.proc.pid, seconds)
        x, y, w, h = s.geometry(info)
        s.run("xdotool", "mousemove", str(x + w - 69), str(y + h - 25), "click", "1")
        time.sleep(2)
        still = s.run("xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$", check=False).split()
        if still:
            raise SystemExit("the information window did not hide")
        hidden = measure(s.proc.pid, seconds)
    kind = "200 ms face tick" if "--animated" in sys.argv else "1 s face tick"
    print(kind)
    print(f"information window shown:  {shown:5.2f} % of one core over {seconds:.0f} s")
    print(f"information window hidden: {hidden:5.2f} % of one core over {seconds:.0f} s")


if __name__ == "__main__":
    main()
