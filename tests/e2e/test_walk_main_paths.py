"""A user's walk through the real program under Xvfb with a tray host: start at a pinned time,
the option menu, a skin switch, zoom, drag, transparency, the information window, a language
switch, Exit, and a restart that brings everything back."""
import os
import subprocess
import time

from harness import Session, check, program_from_argv

# Entries of the option menu as the keyboard reaches them (separators are skipped).
TRANSPARENCY, ZOOM, SKIN, INFORMATION, EXIT = 1, 2, 5, 19, 22


def registry_values(s):
    path = os.path.join(s.env["XDG_CONFIG_HOME"], "Quenlis", "Orvanta.reg")
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines()[3:]:
            name, _, value = line.partition("=")
            values[name.strip('"')] = value
    return values


def dword(v):
    return "dword:%08x" % (v & 0xFFFFFFFF)


def window_named(s, name, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        out = s.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False).split()
        if out:
            return out[0]
        time.sleep(0.2)
    return None


def choose(s, win, entry, sub=None):
    """Opens the menu and picks top-level entry `entry` (1-based), or item `sub` (1-based)
    of its submenu."""
    s.open_menu(win)
    keys = ["Down"] * entry
    keys += ["Right"] + ["Down"] * (sub - 1) if sub else []
    s.run("xdotool", "key", "--delay", "60", *keys, "Return")
    time.sleep(1.0)


def opacity(s, win):
    out = s.run("xprop", "-id", win, "_NET_WM_WINDOW_OPACITY", check=False)
    return int(out.split("=")[-1].strip()) if "=" in out else None


def menu_picture(s, win):
    mx, my = s.open_menu(win)
    shot = s.screenshot()
    s.run("xdotool", "key", "Escape")
    time.sleep(0.5)
    return [shot.pixel(mx + dx, my + dy) for dx in range(5, 200, 3) for dy in range(5, 300, 3)
            if mx + dx < s.width and my + dy < s.height]


def main():
    program = program_from_argv()
    build = os.path.dirname(program)
    with Session(program, width=1280, height=1024) as s:
        # The whole program folder: skins and language files next to the program.
        for entry in os.listdir(build):
            if entry.endswith(".lang") or entry in ("Skins",) or entry.lower().startswith(
                    ("mask", "mech_", "glass_", "box_", "points_", "icon", "bell", "defs")):
                src = os.path.join(build, entry)
                dst = os.path.join(s.folder, entry)
                if os.path.isdir(src):
                    subprocess.run(["cp", "-r", src, dst], check=True)
                else:
                    subprocess.run(["cp", src, dst], check=True)
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                 "--width", "64", "--heighttype", "pixel", "--height", "32"],
                                env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(1.0)
            s.start(fake_time="@2024-05-17 15:45:30")
            clock = s.find_window()
            info = window_named(s, "Information / Settings")
            check(info is not None, "the information window is not open at the first start")
            time.sleep(1.0)
            s.keep_screenshot("start")
            _, _, w0, h0 = s.geometry(clock)
            english_menu = menu_picture(s, clock)

            # Skin "Lantern" (Default, Lantern, Orrery, Slate, Random): a 300 x 200 outline.
            choose(s, clock, SKIN, 2)
            _, _, w, h = s.geometry(clock)
            check((w, h) == (300, 200), f"Lantern gave a {w}x{h} window")

            # Zoom 200 %.
            choose(s, clock, ZOOM, 5)
            _, _, w, h = s.geometry(clock)
            check((w, h) == (600, 400), f"200% gave a {w}x{h} window")

            # Drag by the face: the window follows the pointer's delta.
            x, y, w, h = s.geometry(clock)
            s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "mousedown", "1",
                  "mousemove", str(x + w // 2 + 150), str(y + h // 2 + 120), "mouseup", "1")
            time.sleep(0.8)
            x2, y2, _, _ = s.geometry(clock)
            check((x2 - x, y2 - y) == (150, 120), f"the drag moved the clock by {x2 - x},{y2 - y}")

            # 30 % see-through.
            choose(s, clock, TRANSPARENCY, 4)
            check(opacity(s, clock) == 3031741620, f"opacity after 30%: {opacity(s, clock)}")

            # The language list in the information window: "Deutsch" is the second file. The
            # stay-on-top clock is moved off it first, as a user would.
            s.run("xdotool", "windowmove", clock, "640", "600")
            time.sleep(0.5)
            ix, iy, _, _ = s.geometry(info)
            s.run("xdotool", "mousemove", str(ix + 130), str(iy + 436), "click", "1")
            time.sleep(0.6)
            s.run("xdotool", "key", "--delay", "80", "Down", "Down", "Return")
            time.sleep(1.0)
            s.keep_screenshot("german")
            german_menu = menu_picture(s, clock)
            changed = sum(a != b for a, b in zip(english_menu, german_menu))
            check(changed > 50, f"the menu looks the same after the language switch ({changed})")

            # The information window closes from the menu entry.
            choose(s, clock, INFORMATION)
            check(window_named(s, "Information / Settings", timeout=2) is None, "information window still open")

            x, y, w, h = s.geometry(clock)
            choose(s, clock, EXIT)
            check(s.wait_exit() == 0, "exit status")
            values = registry_values(s)
            for name, want in (("Skin", '"Lantern"'), ("Zoom", dword(4)), ("Transparency", dword(3)),
                               ("Language", '"Deutsch"'), ("InfoSet", dword(0)),
                               ("Left", dword(x)), ("Top", dword(y))):
                check(values.get(name) == want, f"stored {name} = {values.get(name)}, want {want}")

            # Restarted, everything is back (the pointer away from the face, which would make
            # the "Auto" clock opaque).
            s.run("xdotool", "mousemove", "5", str(s.height - 5))
            s.start()
            clock = s.find_window()
            time.sleep(1.5)
            check(s.geometry(clock) == (x, y, 600, 400), f"restored at {s.geometry(clock)}")
            check(opacity(s, clock) == 3031741620, "transparency not restored")
            check(window_named(s, "Information / Settings", timeout=1) is None, "information window came back")
            check(sum(a != b for a, b in zip(german_menu, menu_picture(s, clock))) < changed // 4,
                  "the language did not come back")
            s.keep_screenshot("restored")
            choose(s, clock, EXIT)
            check(s.wait_exit() == 0, "second exit status")
        finally:
            tray.terminate()
            tray.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
