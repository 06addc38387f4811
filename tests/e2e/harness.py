"""Drives the real program under Xvfb: start, find the window, wait for its first painted face,
read pixels, choose menu entries by name, read the store, stop."""
import json
import os
import re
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
FULL_OPACITY = 0xFFFFFFFF


def dword(v):
    """A number as the store writes it."""
    return "dword:%08x" % (v & 0xFFFFFFFF)


def registry_path(session):
    return os.path.join(session.env["XDG_CONFIG_HOME"], "Quenlis", "Orvanta.reg")


def stored_values(session):
    """The values of the session's store as written there ("dword:..." or a quoted text),
    by name; the store must keep its header."""
    with open(registry_path(session), encoding="utf-8") as f:
        text = f.read()
    check(text.startswith(REG_HEADER), "the store lost its header:\n" + text[:200])
    values = {}
    for line in text[len(REG_HEADER):].splitlines():
        name, sep, value = line.partition("=")
        if sep:
            values[name.strip('"')] = value
    return values


def wait_until(predicate, what, timeout=15, interval=0.1):
    """Polls `predicate` until it returns something true and returns that. On time-out fails
    with `what`: the condition in words (or a function giving them, to tell the state then)."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"not within {timeout:g} s: {what() if callable(what) else what}")
        time.sleep(interval)


def wait_exit_with_peak(proc, timeout):
    """Waits for the program's end; its exit status and its peak resident memory in MB over its
    whole life (the kernel's count, VmHWM at the end)."""
    def ended():
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        return (status, usage) if pid else None
    status, usage = wait_until(ended, "the program's end", timeout, interval=0.05)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, usage.ru_maxrss / 1024.0


def window_colours(env, window):
    """How many colours a window's pixels hold (read with xwd; 0 if it cannot be read). An
    unpainted window shows one flat colour; counting stops at two."""
    data = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True, timeout=30).stdout
    if len(data) < 100:
        return 0
    h = struct.unpack(">25I", data[:100])
    header, height, bpp, line, ncolours = h[0], h[5], h[11], h[12], h[19]
    pixels = data[header + 12 * ncolours:header + 12 * ncolours + line * height]
    step = max(1, bpp // 8)
    seen = set()
    for y in range(height):
        row = pixels[y * line:(y + 1) * line]
        seen.update(row[x:x + step] for x in range(0, len(row) - step + 1, step * 3))
        if len(seen) > 1:
            break
    return len(seen)


def opacity(session, window):
    """The window's _NET_WM_WINDOW_OPACITY; a window without it is opaque."""
    out = session.run("xprop", "-id", window, "_NET_WM_WINDOW_OPACITY", check=False)
    value = out.split("=")[-1].strip() if "=" in out else ""
    return int(value) if value.isdigit() else FULL_OPACITY


# --- the option menu, by its entries' names ---------------------------------------------------

MENU_LAYOUT_TOOL = "orvanta_menu_layout"
SKIN_MENU = "Skin1"
RANDOM_SKIN = "Random"
_layouts = {}


def menu_layout(program):
    """The option menu's entries as the program's own table gives them (name, kind, children),
    printed by the layout tool: named by ORVANTA_E2E_MENU_LAYOUT, else found beside the program
    in its build tree."""
    tool = os.environ.get("ORVANTA_E2E_MENU_LAYOUT")
    if not tool:
        folder = os.path.dirname(os.path.abspath(program))
        candidates = [os.path.join(folder, "tests", MENU_LAYOUT_TOOL), os.path.join(folder, MENU_LAYOUT_TOOL)]
        tool = next((c for c in candidates if os.access(c, os.X_OK)), None)
        check(tool, f"no {MENU_LAYOUT_TOOL} beside {program}: build it or set ORVANTA_E2E_MENU_LAYOUT")
    if tool not in _layouts:
        _layouts[tool] = json.loads(subprocess.run([tool], check=True, capture_output=True, timeout=30).stdout)
    return _layouts[tool]


def menu_keys(layout, names, skins=()):
    """The keys that reach the entry `names` (a path of object names: "Zoom1", "N2001") from a
    freshly opened option menu and choose it. The keyboard skips separators; Down from a fresh
    menu selects its first entry and Up its last; Right opens a submenu on its first entry. The
    Skin submenu is filled when the menu opens: Default, the installed `skins` in order, Random."""
    keys = []
    entries = layout
    for depth, name in enumerate(names):
        if depth and names[depth - 1] == SKIN_MENU:
            default = [e["name"] for e in entries if e["kind"] != "separator"]
            shown = default + list(skins) + [RANDOM_SKIN]
            # A skin's own name before the fixed entries': a folder may be called "Random".
            position = (len(default) + list(skins).index(name)) if name in skins else \
                (shown.index(name) if name in shown else None)
            check(position is not None, f"no entry {name!r} in the Skin submenu: {shown}")
            entry = {"name": name, "kind": "item", "children": []}
        else:
            shown = [e for e in entries if e["kind"] != "separator"]
            position = next((i for i, e in enumerate(shown) if e["name"] == name), None)
            check(position is not None, f"no entry {name!r} in {[e['name'] for e in shown]}")
            entry = shown[position]
        if depth == 0:
            # The shorter way round from nothing selected.
            down, up = position + 1, len(shown) - position
            keys += ["Down"] * down if down <= up else ["Up"] * up
        else:
            keys += ["Down"] * position
        if depth < len(names) - 1:
            check(entry["kind"] == "submenu", f"{name!r} opens no submenu")
            keys.append("Right")
            entries = entry["children"]
        else:
            check(entry["kind"] != "submenu", f"{name!r} is a submenu, not an entry to choose")
    return keys + ["Return"]


def skin_folders(roots):
    """The installed skins' names in the order the program lists them: folders that hold a
    Mask.bmp (in any case) under the roots, the first of a name only, sorted by name without
    regard to case."""
    found = {}
    for root in roots:
        try:
            names = os.listdir(os.fsencode(root))
        except OSError:
            continue
        for raw in names:
            folder = os.path.join(os.fsencode(root), raw)
            if not os.path.isdir(folder):
                continue
            try:
                files = os.listdir(folder)
            except OSError:
                continue
            try:
                name = raw.decode("utf-8")
            except UnicodeDecodeError:
                name = raw.decode("latin-1")
            if name not in found and any(f.lower() == b"mask.bmp" for f in files):
                found[name] = raw
    return sorted(found, key=lambda n: (n.casefold(), found[n]))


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
        self.built = program  # the program in its build tree, beside the test tools
        self.tmp = tempfile.mkdtemp(prefix="orvanta-e2e-")
        self.folder = os.path.join(self.tmp, "prog")
        os.makedirs(self.folder)
        self.program = os.path.join(self.folder, "orvanta")
        shutil.copy2(program, self.program)
        # The bell player goes with the program, as it is installed with it.
        player = os.path.join(os.path.dirname(program), "orvanta-bell")
        if os.path.exists(player):
            shutil.copy2(player, os.path.join(self.folder, "orvanta-bell"))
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

    def check_running(self):
        if self.proc and self.proc.poll() is not None:
            output = self.proc.stdout.read().decode(errors="replace") if self.proc.stdout else ""
            raise AssertionError(f"program ended early ({self.proc.returncode}): {output[-2000:]}")

    def visible_windows(self, name="Orvanta"):
        return self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False).split()

    def find_window(self, name="Orvanta", timeout=20):
        """The first visible window of that name (mapped, maybe not yet painted)."""
        def found():
            self.check_running()
            return next(iter(self.visible_windows(name)), None)
        return wait_until(found, f"a window named {name!r}", timeout, interval=0.2)

    def wait_painted(self, name="Orvanta", timeout=30, interval=0.1):
        """The first visible window of that name whose pixels hold more than one colour: its
        first frame is on the screen (an unpainted window shows one flat colour)."""
        def painted():
            self.check_running()
            return next((w for w in self.visible_windows(name) if window_colours(self.env, w) > 1), None)
        return wait_until(painted, f"a painted window named {name!r}", timeout, interval)

    def wait_ticks(self, window, count, timeout=15):
        """Waits until the window's pixels have changed `count` times: a face that ticks once a
        second has then stood at least `count - 1` seconds since the call."""
        def pixels():
            return subprocess.run(["xwd", "-silent", "-id", window], env=self.env, capture_output=True,
                                  timeout=30).stdout
        seen = [pixels()]
        for n in range(count):
            def changed():
                self.check_running()
                now = pixels()
                return now if now != seen[-1] else None
            seen.append(wait_until(changed, f"the face to change ({n + 1} of {count})", timeout))

    def focused_window(self):
        return self.run("xdotool", "getwindowfocus", check=False).strip()

    def wait_focus(self, window, what, timeout=10):
        """Until the keyboard's focus is on `window`, as a user waits for the caret before typing."""
        wait_until(lambda: self.focused_window() == str(int(window)),
                   lambda: f"{what} (the focus is on {self.focused_window()})", timeout, interval=0.2)

    def program_windows(self):
        """The program's windows on the screen now (the clock, its menus, its dialogs)."""
        return set(self.run("xdotool", "search", "--onlyvisible", "--class", "orvanta",
                            check=False).split())

    def popup_windows(self):
        """The program's popups on the screen now (menus, drop-down lists): its override-redirect
        windows, which no window manager frames, but for the tray icon embedded in a tray. A
        window that comes meanwhile (the information window after the first frame) is none of
        them."""
        def popup(w):
            info = self.run("xwininfo", "-id", w, "-all", check=False)
            return "Override Redirect State: yes" in info and re.search(r"Parent window id: \S+ \(the root window\)", info)
        return {w for w in self.program_windows() if popup(w)}

    def wait_popups_closed(self, what, timeout=15):
        wait_until(lambda: not self.popup_windows(), what, timeout)

    def open_menu(self, window, at=None, attempts=3):
        """Right-clicks `window` (its middle unless `at`) and waits until the option menu
        shows, as a user waits to see it before pressing keys: on a busy machine the first
        menu of a run can take seconds. A click that opened nothing is made again, as a
        user would. Returns the point clicked."""
        x, y, w, h = self.geometry(window)
        px, py = at or (x + w // 2, y + h // 2)
        for _ in range(attempts):
            self.run("xdotool", "mousemove", str(px), str(py), "click", "3")
            try:
                wait_until(self.popup_windows, "the option menu to open", 5)
            except AssertionError:
                continue
            # Mapped; the keyboard grab follows within the same turn of its loop.
            time.sleep(0.3)
            return px, py
        raise AssertionError(f"the option menu did not open at {attempts} clicks")

    def skin_roots(self):
        """Where the program looks for skins, in its order: the user's data folder, the
        program folder's Skins (in any case), the system's data folders."""
        folder = os.path.dirname(self.program)
        programs = [os.path.join(folder, d) for d in sorted(os.listdir(folder), key=lambda d: d != "Skins")
                    if d.lower() == "skins" and os.path.isdir(os.path.join(folder, d))]
        data_dirs = [d for d in self.env.get("XDG_DATA_DIRS", "").split(":") if d]
        return ([os.path.join(self.env["XDG_DATA_HOME"], "orvanta", "Skins")] + programs[:1]
                + [os.path.join(d, "orvanta", "Skins") for d in data_dirs])

    def menu_keys(self, *names):
        return menu_keys(menu_layout(self.built), names, skin_folders(self.skin_roots()))

    def press_menu_entry(self, *names):
        """Chooses an entry of an option menu that has just opened (on the clock or at the
        tray icon), by its object names: `"Zoom1", "N2001"`; in the Skin submenu a skin by
        its folder's name."""
        self.run("xdotool", "key", "--delay", "80", *self.menu_keys(*names))

    def choose_menu_entry(self, window, *names, at=None):
        """Opens the option menu on `window` and chooses the entry `names` (see press_menu_entry)."""
        keys = self.menu_keys(*names)
        self.open_menu(window, at)
        self.run("xdotool", "key", "--delay", "80", *keys)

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
