"""Drives the real program under Xvfb: start, find the window, read pixels, click, stop."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time


def write_bmp24(path, width, height, pixel):
    """Writes a bottom-up 24-bit BMP; pixel(x, y) returns (r, g, b)."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def round_mask(size):
    """Black inside a circle (the clock), white outside (see-through)."""
    c = size / 2.0
    r = size / 2.0 - 2

    def pixel(x, y):
        inside = (x + 0.5 - c) ** 2 + (y + 0.5 - c) ** 2 <= r * r
        return (0, 0, 0) if inside else (255, 255, 255)

    return pixel


REG_HEADER = ("Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n")


def write_registry(session, values):
    """Stored settings for the session's first start: integers as dwords, texts as strings."""
    path = os.path.join(session.env["XDG_CONFIG_HOME"], "Quenlis", "Orvanta.reg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = []
    for name, value in values.items():
        if isinstance(value, int):
            lines.append('"%s"=dword:%08x' % (name, value & 0xFFFFFFFF))
        else:
            lines.append('"%s"="%s"' % (name, value.replace("\\", "\\\\").replace('"', '\\"')))
    with open(path, "w", encoding="utf-8") as f:
        f.write(REG_HEADER + "\n".join(lines) + "\n")
    return path


# Settings under which the clock starts alone, without its information window.
CLOCK_ONLY = {"InfoSet": 0, "Main25": 0}


class Screen:
    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


class Session:
    """An Xvfb of its own, a program folder of its own and a home of its own."""

    def __init__(self, program, width=1024, height=768, files=None, env=None, root="white", depth=24,
                 xvfb_args=()):
        self.tmp = tempfile.mkdtemp(prefix="orvanta-e2e-")
        self.folder = os.path.join(self.tmp, "prog")
        os.makedirs(self.folder)
        self.program = os.path.join(self.folder, "orvanta")
        shutil.copy2(program, self.program)
        for name, writer in (files or {}).items():
            writer(os.path.join(self.folder, name))
        self.width, self.height = width, height
        self.env = dict(os.environ)
        self.env.update({
            "HOME": os.path.join(self.tmp, "home"),
            "XDG_CONFIG_HOME": os.path.join(self.tmp, "config"),
            "XDG_RUNTIME_DIR": os.path.join(self.tmp, "runtime"),
            # Skins come from the session's folders only, not from the machine's.
            "XDG_DATA_HOME": os.path.join(self.tmp, "data"),
            "XDG_DATA_DIRS": os.path.join(self.tmp, "system-data"),
            "QT_QPA_PLATFORM": "xcb",
        })
        for d in ("home", "config", "runtime"):
            os.makedirs(os.path.join(self.tmp, d), mode=0o700)
        self.env.update(env or {})
        self.root = root
        self.depth = depth
        self.xvfb_args = list(xvfb_args)
        self.xvfb = None
        self.proc = None

    def __enter__(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{self.width}x{self.height}x{self.depth}",
             # -noreset: a clock that ends would otherwise make the server restart, and a
             # clock started again in the same session could find it gone for that moment
             "-nolisten", "tcp", "-noreset", "-wr" if self.root == "white" else "-br"] + self.xvfb_args, pass_fds=(w,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        if exc[0] is not None:
            self.keep_screenshot("failure")
        end_process(self.proc)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return False

    def tool_env(self):
        """The session's environment for the desktop's own programs (window manager, panel,
        compositor): the system's data folders, where their themes lie."""
        env = dict(self.env)
        env["XDG_DATA_DIRS"] = os.environ.get("XDG_DATA_DIRS", "/usr/local/share:/usr/share")
        return env

    def start(self, args=(), wrapper=(), fake_time=None):
        """fake_time: a libfaketime time for the program ("@YYYY-MM-DD hh:mm:ss" starts the
        clock there and lets it run, without "@" it stands still). Preloaded straight into the
        program rather than through the faketime wrapper, whose shared semaphores a killed
        run leaves behind for a later process of the same number to trip over."""
        env = self.env
        if fake_time is not None:
            env = dict(self.env, FAKETIME=fake_time)
            env["LD_PRELOAD"] = " ".join(filter(None, ["/usr/$LIB/faketime/libfaketime.so.1", env.get("LD_PRELOAD")]))
        self.proc = subprocess.Popen(list(wrapper) + [self.program] + list(args), env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return self.proc

    def run(self, *cmd, check=True):
        return subprocess.run(list(cmd), env=self.env, check=check, capture_output=True,
                              text=True, timeout=30).stdout

    def find_window(self, name="Orvanta", timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False)
            ids = out.split()
            if ids:
                return ids[0]
            if self.proc and self.proc.poll() is not None:
                raise AssertionError(f"program ended early: {self.proc.stdout.read().decode()}")
            time.sleep(0.2)
        raise AssertionError(f"no window named {name!r}")

    def program_windows(self):
        """The program's windows on the screen now (the clock, its menus, its dialogs)."""
        return set(self.run("xdotool", "search", "--onlyvisible", "--class", "orvanta",
                            check=False).split())

    def open_menu(self, window, at=None, attempts=3):
        """Right-clicks `window` (its middle unless `at`) and waits until the option menu
        shows, as a user waits to see it before pressing keys: on a busy machine the first
        menu of a run can take seconds. A click that opened nothing is made again, as a
        user would. Returns the point clicked."""
        x, y, w, h = self.geometry(window)
        px, py = at or (x + w // 2, y + h // 2)
        for _ in range(attempts):
            before = self.program_windows()
            self.run("xdotool", "mousemove", str(px), str(py), "click", "3")
            deadline = time.time() + 5
            while time.time() < deadline:
                if self.program_windows() - before:
                    # Mapped; the keyboard grab follows within the same turn of its loop.
                    time.sleep(0.3)
                    return px, py
                time.sleep(0.1)
        raise AssertionError("the option menu did not open")

    def geometry(self, window):
        values = {}
        for line in self.run("xdotool", "getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def screenshot(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                              check=True, capture_output=True, timeout=30).stdout
        return Screen(data, self.width, self.height)

    def keep_screenshot(self, label):
        folder = os.environ.get("ORVANTA_E2E_ARTIFACTS")
        if not folder or not self.env.get("DISPLAY"):
            return
        os.makedirs(folder, exist_ok=True)
        name = os.path.basename(sys.argv[0]).replace(".py", "")
        subprocess.run(["import", "-window", "root", os.path.join(folder, f"{name}-{label}.png")],
                       env=self.env, check=False, capture_output=True, timeout=30)

    def wait_exit(self, timeout=15):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("program did not end")


def end_process(proc):
    """Ends a process as a user's session ends it (so that what it and its preloaded
    libraries leave in /dev/shm is cleared on the way out); killed only if it hangs."""
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def program_from_argv():
    if len(sys.argv) < 2:
        sys.exit("usage: test.py PATH_TO_ORVANTA")
    return os.path.abspath(sys.argv[1])


def check(condition, message):
    if not condition:
        raise AssertionError(message)
