"""Helpers of the tests that run the clock among a desktop's programs: a tray host, openbox,
the clock's windows as the X server lists them, and the hints a window manager reads."""
import os
import re
import subprocess
import time

from harness import wait_until

# A line of `xwininfo -root -tree`: id "name": ("instance" "class")  WxH+x+y  +absx+absy
WINDOW = re.compile(r'^\s*(0x[0-9a-f]+) "([^"]*)": \("orvanta" "[^"]*"\)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)')
# Openbox keeps "sticky" as the desktop 0xFFFFFFFF rather than as a state atom.
GADGET_STATES = ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER")
# Two clicks further apart than this are two single clicks, not a double click.
DOUBLE_CLICK_SECONDS = 0.8


def orvanta_windows(s):
    """The program's windows, mapped or not: (id, name, width, height, x, y)."""
    out = s.run("xwininfo", "-root", "-tree", check=False)
    found = []
    for line in out.splitlines():
        m = WINDOW.match(line)
        if m:
            wid, name, w, h, x, y = m.groups()
            found.append((wid, name, int(w), int(h), int(x), int(y)))
    return found


def mapped(s, wid):
    return "IsViewable" in s.run("xwininfo", "-id", wid, check=False)


def tray_icon(s):
    """The icon as embedded by the tray: a small window of ours inside the panel's top strip,
    once the tray has laid it out (at the same place twice in a row): a busy tray maps the icon
    before it moves it to its place, and a click at the first place reaches nothing."""
    last = None

    def settled():
        nonlocal last
        now = None
        for wid, name, w, h, x, y in orvanta_windows(s):
            if 8 <= w <= 64 and 8 <= h <= 64 and x > 0 and mapped(s, wid):
                now = x + w // 2, y + h // 2
        found, last = (now if now is not None and now == last else None), now
        return found
    return wait_until(settled, "the tray icon", interval=0.2)


def clock_window(s):
    def find():
        for wid, name, w, h, x, y in orvanta_windows(s):
            if name == "Orvanta" and w >= 100 and h >= 100 and mapped(s, wid):
                return wid
        return None
    return wait_until(find, "the clock window", interval=0.2)


def start_tray(s):
    """trayer at the top right; returns once it stands on the screen. A trayer that has not
    shown its window after 20 s (seen once on a loaded machine, never again) is started anew
    once."""
    for attempt in (1, 2):
        tray = subprocess.Popen(
            ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "64",
             "--heighttype", "pixel", "--height", "32", "--SetDockType", "false", "--transparent", "false"],
            env=s.tool_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: s.run("xdotool", "search", "--onlyvisible", "--class", "trayer", check=False).split()
                       or tray.poll() is not None, "the tray host's window", timeout=20)
            return tray
        except AssertionError:
            stop(tray)
            if attempt == 2:
                raise


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        proc.wait(timeout=10)


def click(s, at, button):
    """One click at a point; the next click comes no sooner than the double-click time, so
    that each is a click of its own."""
    s.run("xdotool", "mousemove", str(at[0]), str(at[1]), "click", str(button))
    time.sleep(DOUBLE_CLICK_SECONDS)


def session_bus(s):
    """A D-Bus session bus of the session's own: the panel, its settings daemon and the
    StatusNotifier item meet there."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=s.tool_env(),
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    s.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    return bus


def start_tool(s, *cmd):
    """A desktop program of the session's (window manager, panel, compositor), its output in
    <tmp>/<name>.log."""
    log = open(os.path.join(s.tmp, os.path.basename(cmd[0]) + ".log"), "w")
    return subprocess.Popen(list(cmd), env=s.tool_env(), stdout=log, stderr=subprocess.STDOUT)


def wait_for_window_manager(s):
    wait_until(lambda: "window id" in s.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
               "the window manager", timeout=30)


def start_window_manager(s, *cmd):
    """A window manager, once it has announced itself on the root."""
    wm = start_tool(s, *cmd)
    wait_for_window_manager(s)
    return wm


def start_openbox(s):
    return start_window_manager(s, "openbox", "--sm-disable")


def find_managed(s, wm, name):
    """The window, once the window manager manages it (its frame holds the window's own)."""
    try:
        return s.find_window(name, timeout=60)
    except AssertionError:
        name_of_wm = os.path.basename(wm.args[0])
        log = open(os.path.join(s.tmp, name_of_wm + ".log")).read()
        raise AssertionError(f"no {name!r} window; {name_of_wm} {'ended' if wm.poll() is not None else 'runs'}: "
                             f"{log}; {why_not_shown(s, name)}")


def why_not_shown(s, name):
    """What a window that never showed is left with: each window of that name as the server and
    the window manager keep it, the desktops, what the program printed and where its threads
    stand."""
    lines = []
    for wid in s.run("xdotool", "search", "--name", f"^{name}$", check=False).split():
        state = re.search(r"Map State: (\w+)", s.run("xwininfo", "-id", wid, check=False))
        props = s.run("xprop", "-id", wid, "WM_STATE", "WM_HINTS", "_NET_WM_DESKTOP", "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE",
                       check=False)
        lines.append(f"window {wid}: {state.group(1) if state else '?'}; " + " ".join(props.split()))
    lines.append(" ".join(s.run("xprop", "-root", "_NET_CURRENT_DESKTOP", "_NET_NUMBER_OF_DESKTOPS",
                                check=False).split()))
    proc = s.proc
    if proc and proc.poll() is None:
        if proc.stdout:
            os.set_blocking(proc.stdout.fileno(), False)
            printed = proc.stdout.read() or b""
            lines.append("printed: " + printed.decode(errors="replace")[-2000:])
        stacks = subprocess.run(["gdb", "-p", str(proc.pid), "-batch", "-ex", "thread apply all bt 12"],
                                capture_output=True, text=True, timeout=60).stdout
        lines.append("threads:\n" + "\n".join(l for l in stacks.splitlines() if l.startswith(("#", "Thread"))))
    return "\n".join(lines)


def net_wm(s, wid):
    return s.run("xprop", "-id", wid, "_NET_WM_STATE", "_NET_WM_DESKTOP", check=False)


def gadget_hints(s, wid):
    props = net_wm(s, wid)
    return all(state in props for state in GADGET_STATES) and "_NET_WM_DESKTOP(CARDINAL) = 4294967295" in props
