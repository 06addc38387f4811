"""The lens follows the desktop live: a still clock stands over the desktop, a red window opens
beneath it and the lens turns red at the next face ticks; the window closes and the lens shows
the desktop again. The face must be exactly the mix of its grey with the colour beneath, so
the clock never reads its own pixels. Without a window manager and with openbox (which keeps
the clock on top), each without and with xcompmgr; and on a screen scaled twice
(QT_SCALE_FACTOR=2), where Qt places the clock in pixels half the X server's: the clock stands
where the area of its Qt coordinates taken as X pixels is off the red window, so a lens reading
the wrong place stays white."""
import subprocess
import sys
import time

from harness import CLOCK_ONLY, Session, check, program_from_argv, wait_until, write_registry
from lens_support import grey_clock_files, lens_mix, majority_face, near

TICK = 1.0      # the face timer of a still skin
SLACK = 6.0     # a loaded machine answers late; a lens that does not follow never turns


def seconds_until(predicate, what, timeout):
    """How long `predicate` took to come true (see wait_until)."""
    start = time.monotonic()
    wait_until(predicate, what, timeout)
    return time.monotonic() - start


def helper(session, *cmd):
    return subprocess.Popen(list(cmd), env=session.tool_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def window_manager_running(session):
    out = session.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
    return "window id" in out


def run(program, manager, compositing, scale=None, place=(300, 200)):
    label = f"{manager or 'no window manager'}{', xcompmgr' if compositing else ''}"
    if scale:
        label += f", scaled {scale}x"
    env = {"QT_SCALE_FACTOR": str(scale)} if scale else None
    with Session(program, files=grey_clock_files(), env=env) as s:
        helpers = []
        try:
            if manager:
                helpers.append(helper(s, "openbox", "--sm-disable"))
                wait_until(lambda: window_manager_running(s), "openbox starts", 20)
            if compositing:
                helpers.append(helper(s, "xcompmgr"))
                # xcompmgr gives no sign of being ready; it has taken the screen long before
                # the clock's first frame.
                time.sleep(0.5)
            write_registry(s, dict(CLOCK_ONLY, Left=place[0], Top=place[1]))
            s.start()
            clock = s.wait_painted()
            x, y, w, h = s.geometry(clock)
            desktop = s.screenshot().pixel(40, s.height - 40)
            over_desktop = lens_mix(desktop)
            wait_until(lambda: near(majority_face(s, clock), over_desktop), f"{label}: lens over the desktop",
                       2 * TICK + SLACK)

            red = helper(s, "xlogo", "-bg", "red", "-fg", "red",
                         "-geometry", f"{w + 160}x{h + 160}+{x - 80}+{y - 80}")
            helpers.append(red)
            wait_until(lambda: s.run("xdotool", "search", "--onlyvisible", "--class", "xlogo", check=False).split(),
                       f"{label}: the red window maps", 20)
            if not manager:
                # Nothing keeps the clock on top without a window manager.
                s.run("xdotool", "windowraise", clock)
            shot = s.screenshot()
            check(shot.pixel(x - 20, y + h // 2) == (255, 0, 0), f"{label}: the red window is not beneath the clock")
            over_red = lens_mix((255, 0, 0))
            opened = seconds_until(lambda: near(majority_face(s, clock), over_red),
                                   f"{label}: lens over the red window", 2 * TICK + SLACK)
            s.keep_screenshot(f"live-{'openbox' if manager else 'plain'}{'-xcompmgr' if compositing else ''}"
                              f"{f'-scaled{scale}' if scale else ''}")

            red.terminate()
            red.wait()
            closed = seconds_until(lambda: near(majority_face(s, clock), over_desktop),
                                   f"{label}: lens over the desktop again", 2 * TICK + SLACK)
            check(s.proc.poll() is None, f"{label}: the clock ended")
            print(f"{label}: the lens turned red {opened:.1f} s after the window showed, "
                  f"back {closed:.1f} s after it closed")
        finally:
            for p in reversed(helpers):
                if p.poll() is None:
                    p.terminate()
                    p.wait()


def main():
    program = program_from_argv()
    for manager in (None, "openbox"):
        for compositing in (False, True):
            run(program, manager, compositing)
    # 250,150 in Qt's pixels is 500,300 in the X server's: the red window spans 420 to 980
    # across, and 283 to 417 (the lens's area taken as X pixels) lies left of it.
    run(program, None, False, scale=2, place=(250, 150))
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())
