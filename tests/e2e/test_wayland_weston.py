"""The clock under a headless weston: on native Wayland it starts, stays up, a second start
hands over to it and ends, and it ends cleanly; when weston also offers XWayland and no
platform is chosen, the clock runs through XWayland (its window is an X11 window there)."""
import re
import shutil
import os
import signal
import subprocess
import time

from harness import Session, check, program_from_argv


def start_weston(s, socket, xwayland=False):
    log = open(os.path.join(s.tmp, "weston.log"), "w")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--idle-time=0",
         "--width=1024", "--height=768"] + (["--xwayland"] if xwayland else []),
        env=s.tool_env(), stdout=log, stderr=subprocess.STDOUT)
    path = os.path.join(s.env["XDG_RUNTIME_DIR"], socket)
    deadline = time.time() + 30
    while not os.path.exists(path):
        check(weston.poll() is None and time.time() < deadline, "weston did not start")
        time.sleep(0.2)
    return weston


def native_wayland(program):
    with Session(program) as s:
        socket = "wayland-orvanta-e2e"
        weston = start_weston(s, socket)
        try:
            s.env.pop("DISPLAY", None)
            s.env.update({"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland"})
            clock = s.start()
            # What is checked: the clock stays up (there is no X display here to see it on).
            time.sleep(4)
            if clock.poll() is not None:
                raise AssertionError(f"the clock ended under Wayland: {clock.stdout.read().decode()}")
            second = subprocess.run([s.program], env=s.env, capture_output=True, text=True, timeout=60)
            check(second.returncode == 0, f"second start: status {second.returncode}: {second.stdout}{second.stderr}")
            check(clock.poll() is None, "the first clock ended with the second start")
            clock.send_signal(signal.SIGTERM)
            status = clock.wait(timeout=20)
            # Ended by the signal or by a handler of it that exits normally; never a crash.
            check(status in (0, -signal.SIGTERM), f"exit status {status}")
            output = clock.stdout.read().decode()
            check("Could not load the Qt platform plugin" not in output, output)
        finally:
            weston.terminate()
            weston.wait(timeout=10)


def through_xwayland(program):
    if not shutil.which("Xwayland"):
        print("no Xwayland: the XWayland case is skipped")
        return
    with Session(program) as s:
        socket = "wayland-orvanta-e2e-x"
        weston = start_weston(s, socket, xwayland=True)
        try:
            log = os.path.join(s.tmp, "weston.log")
            display = None
            deadline = time.time() + 30
            while display is None and time.time() < deadline:
                m = re.search(r"xserver listening on display (:\d+)", open(log).read())
                display = m.group(1) if m else None
                time.sleep(0.2)
            check(display is not None, "weston offers no XWayland display")
            s.env.pop("QT_QPA_PLATFORM", None)
            s.env.update({"WAYLAND_DISPLAY": socket, "DISPLAY": display})
            clock = s.start()
            s.find_window("Orvanta", timeout=40)
            # A first start shows the information window, a dialog of the clock's, once the
            # clock's first frame is on the screen: weston once fell over at that moment.
            s.find_window("Information / Settings", timeout=40)
            # What is checked: the clock and weston stay up after that moment.
            time.sleep(2)
            check(clock.poll() is None, "the clock ended under XWayland")
            check(weston.poll() is None, f"weston ended under the clock: status {weston.returncode}")
        finally:
            weston.terminate()
            weston.wait(timeout=10)


def main():
    program = program_from_argv()
    native_wayland(program)
    through_xwayland(program)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
