"""The clock under a headless sway. On native Wayland the program cannot place its own window,
so a left drag must hand the move to the compositor: the window follows the pointer while the
button is held and stays put after its release. With a live Wayland display and a DISPLAY whose
X server is gone, the clock must start on Wayland rather than end. Exits 77 (skipped) where
sway or grim is missing."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from harness import CLOCK_ONLY, Session, check, end_process, program_from_argv, wait_until, write_registry
from wayland_pointer import VirtualPointer

SKIPPED = 77
WIDTH, HEIGHT = 1024, 768
# sway refuses to run as root; as root it runs as this user.
SWAY_USER = 65534


class Sway:
    """A headless sway of its own: its own config, runtime folder and sockets."""

    def __init__(self, label):
        self.label = label
        self.tmp = tempfile.mkdtemp(prefix="orvanta-sway-")
        os.chmod(self.tmp, 0o755)  # the sway user reaches its config through it
        self.runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.config = os.path.join(self.tmp, "config")
        with open(self.config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {WIDTH}x{HEIGHT} position 0 0\n"
                    # A tiled clock would fill the screen and could not be dragged.
                    'for_window [app_id="orvanta"] floating enable\n'
                    # Wayland only: no X server of sway's own beside the clock.
                    "xwayland disable\n")
        self.proc = None

    def __enter__(self):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.tmp,
               "XDG_RUNTIME_DIR": self.runtime, "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1",
               # No GPU is needed (nor used where there is one).
               "WLR_RENDERER": "pixman"}
        preexec = None
        if os.geteuid() == 0:
            for path in (self.tmp, self.runtime):
                os.chown(path, SWAY_USER, SWAY_USER)

            def preexec():
                os.setgroups([])
                os.setgid(SWAY_USER)
                os.setuid(SWAY_USER)
        self.log = os.path.join(self.tmp, "sway.log")
        self.proc = subprocess.Popen(["sway", "-c", self.config], env=env, preexec_fn=preexec,
                                     stdout=open(self.log, "w"), stderr=subprocess.STDOUT)
        deadline = time.time() + 30
        while True:
            names = os.listdir(self.runtime)
            ipc = [n for n in names if n.startswith("sway-ipc")]
            displays = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            if ipc and displays:
                break
            check(self.proc.poll() is None, f"sway ended: {self.read_log()}")
            check(time.time() < deadline, f"sway did not start: {self.read_log()}")
            time.sleep(0.1)
        self.ipc = os.path.join(self.runtime, ipc[0])
        self.display = os.path.join(self.runtime, displays[0])
        # The outputs are configured once sway answers.
        deadline = time.time() + 30
        while not self.msg("-t", "get_outputs", check=False):
            check(time.time() < deadline, f"sway does not answer: {self.read_log()}")
            time.sleep(0.1)
        return self

    def __exit__(self, *exc):
        if exc[0] is not None:
            self.screenshot("failure", check_result=False)
            print(self.read_log()[-4000:], file=sys.stderr)
        end_process(self.proc)
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def read_log(self):
        with open(self.log, errors="replace") as f:
            return f.read()

    def msg(self, *args, check=True):
        result = subprocess.run(["swaymsg", "-s", self.ipc, "-r"] + list(args), capture_output=True,
                                text=True, timeout=30)
        if check and result.returncode != 0:
            raise AssertionError(f"swaymsg {' '.join(args)}: {result.stdout}{result.stderr}")
        return result.stdout if result.returncode == 0 else ""

    def windows(self):
        """The program's windows in sway's tree: name, rect and shell of each."""
        found = []

        def walk(node):
            if node.get("app_id") == "orvanta":
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self.msg("-t", "get_tree")))
        return found

    def wait_window(self, name, clock, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for w in self.windows():
                if w.get("name") == name and w["rect"]["width"] > 0:
                    return w
            clock.check_running()
            time.sleep(0.2)
        raise AssertionError(f"no window {name!r} in sway's tree: {[w.get('name') for w in self.windows()]}")

    def screenshot(self, what, check_result=True):
        """The output as a PPM (pixels to check), kept as a PNG with the artifacts."""
        env = dict(os.environ, WAYLAND_DISPLAY=self.display)
        path = os.path.join(self.tmp, f"{what}.ppm")
        result = subprocess.run(["grim", "-t", "ppm", path], env=env, capture_output=True, timeout=30)
        if result.returncode != 0:
            if check_result:
                raise AssertionError(f"grim: {result.stderr.decode()}")
            return None
        folder = os.environ.get("ORVANTA_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            subprocess.run(["grim", os.path.join(folder, f"test_wayland_sway-{self.label}-{what}.png")],
                           env=env, check=False, timeout=30)
        return read_ppm(path)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum, then one whitespace
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    check(fields[0] == b"P6" and fields[3] == b"255", f"unexpected PPM header {fields}")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]

    def pixel(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    return pixel


def rect_of(window):
    r = window["rect"]
    return r["x"], r["y"], r["width"], r["height"]


def covered(pixel, background, x, y, w, h, inside=lambda px, py: True):
    """How much of a rectangle (of its points that `inside` accepts) differs from the
    background, sampled every 4 pixels."""
    points = [(px, py) for py in range(y, y + h, 4) for px in range(x, x + w, 4)
              if 0 <= px < WIDTH and 0 <= py < HEIGHT and inside(px, py)]
    check(points, "no point to sample")
    return sum(pixel(px, py) != background for px, py in points) / len(points)


class Clock:
    """The running program and what it writes, read as it comes so that it never blocks."""

    def __init__(self, proc):
        self.proc = proc
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in iter(self.proc.stdout.readline, b""):
            self.lines.append(line.decode(errors="replace"))

    def output(self, last=60):
        return "".join(self.lines[-last:])

    def poll(self):
        return self.proc.poll()

    def check_running(self):
        if self.proc.poll() is not None:
            self.reader.join(timeout=5)
            raise AssertionError(f"the clock ended (status {self.proc.returncode}):\n{self.output()}")

    def wait_output(self, matches, timeout):
        deadline = time.time() + timeout
        while not any(matches(line) for line in self.lines):
            self.check_running()
            if time.time() > deadline:
                return False
            time.sleep(0.05)
        return True

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        status = self.proc.wait(timeout=20)
        self.reader.join(timeout=5)
        # Ended by the signal or by its handler that exits normally; never a crash.
        if status not in (0, -signal.SIGTERM):
            raise AssertionError(f"exit status {status}:\n{self.output()}")


def drag_through_compositor(program):
    with Session(program) as s, Sway("native") as sway:
        write_registry(s, CLOCK_ONLY)
        s.env.pop("DISPLAY", None)
        # The client's requests, to see the move asked for.
        s.env.update({"WAYLAND_DISPLAY": sway.display, "QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client"})
        # The headless seat has no pointer; this device gives it one.
        pointer = VirtualPointer(sway.display)
        try:
            clock = Clock(s.start())
            window = sway.wait_window("Orvanta", clock)
            check(window.get("shell") == "xdg_shell", f"not a native Wayland window: {window.get('shell')}")
            x, y, w, h = rect_of(window)
            # Shown and painted before it is grabbed, as a user sees it first.
            shots = {}

            def drawn():
                shots["before"] = sway.screenshot("before-drag")
                return covered(shots["before"], shots["before"](2, 2), x, y, w, h) > 0.3
            wait_until(drawn, f"the clock at {x},{y} {w}x{h} drawn", interval=0.3)
            background = shots["before"](2, 2)

            grab = (x + w // 2, y + h // 3)
            dx, dy = -150, 200
            pointer.move_to(*grab, WIDTH, HEIGHT)
            time.sleep(0.3)
            pointer.button(True)
            # The clock answers the press by asking sway to move it; the pointer moves on only
            # then, for sway measures the grab where the pointer stands when the move begins.
            check(clock.wait_output(lambda line: "-> xdg_toplevel@" in line and ".move(" in line, 15),
                  f"the clock did not ask the compositor to move it on a left press:\n{clock.output()}")
            time.sleep(0.2)
            for step in range(1, 11):
                pointer.move_to(grab[0] + dx * step // 10, grab[1] + dy * step // 10, WIDTH, HEIGHT)
                time.sleep(0.05)
            time.sleep(0.3)
            pointer.button(False)
            time.sleep(0.3)
            moved = rect_of(sway.wait_window("Orvanta", clock))
            check(moved[:2] == (x + dx, y + dy),
                  f"the clock did not follow the pointer: from {x},{y} by {dx},{dy} it stands at {moved[:2]}")

            # Released: the pointer moves on alone (to a corner away from both places, where
            # its image hides nothing the checks below look at).
            pointer.move_to(WIDTH - 20, 20, WIDTH, HEIGHT)
            time.sleep(0.5)
            after_release = rect_of(sway.wait_window("Orvanta", clock))
            check(after_release == moved, f"the clock moved on after the release: {after_release}")

            after = sway.screenshot("after-drag")
            nx, ny = moved[:2]
            check(covered(after, background, nx, ny, w, h) > 0.3, "the moved clock is not drawn at its new place")
            check(covered(after, background, x, y, w, h,
                          inside=lambda px, py: not (nx <= px < nx + w and ny <= py < ny + h)) == 0,
                  "the clock left pixels at its old place")
            clock.check_running()
            clock.stop()
        finally:
            pointer.close()


class DeadXDisplay:
    """An X display number no server answers on, as after a session's X server ended (its
    lock file left behind). The lock, held in this process's name, keeps every X server that
    starts meanwhile (other tests' among them) off the number."""

    def __enter__(self):
        for n in range(600, 800):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                continue
            self.lock = f"/tmp/.X{n}-lock"
            try:
                fd = os.open(self.lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            os.write(fd, b"%10d\n" % os.getpid())
            os.close(fd)
            self.display = f":{n}"
            return self
        raise AssertionError("no free X display number")

    def __exit__(self, *exc):
        os.unlink(self.lock)
        return False


def dead_x_display_falls_back(program):
    with Session(program) as s, Sway("dead-x") as sway, DeadXDisplay() as dead:
        s.env["DISPLAY"] = dead.display
        s.env.pop("QT_QPA_PLATFORM", None)
        s.env["WAYLAND_DISPLAY"] = sway.display
        # A first start, as a user with a stale DISPLAY meets it.
        clock = Clock(s.start())
        window = sway.wait_window("Orvanta", clock)
        check(window.get("shell") == "xdg_shell", f"not a native Wayland window: {window.get('shell')}")
        sway.wait_window("Information / Settings", clock)
        # What is checked: the clock stays up a while after its first start.
        time.sleep(3)
        clock.check_running()
        # sway lists floating windows bottom to top: the clock stands above its information
        # window, which it would otherwise leave no room to grab it by.
        names = [w.get("name") for w in sway.windows()]
        check(names.index("Orvanta") > names.index("Information / Settings"),
              f"the information window lies over the clock: {names}")
        shot = sway.screenshot("running")
        x, y, w, h = rect_of(sway.wait_window("Orvanta", clock))
        check(covered(shot, shot(2, 2), x, y, w, h) > 0.3, "nothing drawn where the clock stands")
        clock.stop()


def main():
    program = program_from_argv()
    missing = [t for t in ("sway", "swaymsg", "grim") if not shutil.which(t)]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        sys.exit(SKIPPED)
    drag_through_compositor(program)
    dead_x_display_falls_back(program)
    print("2 passed, 0 failed")


if __name__ == "__main__":
    main()
