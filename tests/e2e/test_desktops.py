"""The clock on the desktops its users run: xfwm4 with xfce4-panel (a StatusNotifier tray and
a task list), IceWM with its own XEmbed tray, openbox, no window manager at all, and picom
drawing shadows. At a first start the clock stands above its information
window, which is a normal window (a close button, a task-bar entry, beside the clock, beneath
a program focused later); the tray's menu is the option menu, opened at the icon; the window
manager's close of the clock is Exit, with the settings stored. Also: the autostart entry
starts through gio, and a German locale's first start speaks German."""
import os
import re
import shutil
import subprocess
import time

from desktop_support import (mapped, orvanta_windows, session_bus, start_tool, stop, tray_icon,
                             wait_for_window_manager)
from harness import (Session, check, dword, program_from_argv, round_mask, stored_values, wait_until, write_bmp24,
                     write_registry)

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ROUND_FACE = {"Mask.bmp": lambda p: write_bmp24(p, 265, 265, round_mask(265))}

# Two panels: the tray on top, the task list at the bottom.
XFCE_PANEL = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <value type="int" value="2"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
    <property name="panel-2" type="empty">
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="28"/>
      <property name="plugin-ids" type="array"><value type="int" value="2"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
    <property name="plugin-2" type="string" value="tasklist"/>
  </property>
</channel>
"""


def stacking(s):
    """The managed windows, bottom to top."""
    out = s.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False)
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]


def above(s, upper, lower):
    order = stacking(s)
    u, l = int(upper, 0), int(lower, 0)
    return u in order and l in order and order.index(u) > order.index(l)


def prop(s, wid, name):
    return s.run("xprop", "-id", wid, name, check=False)


def rect(s, wid):
    x, y, w, h = s.geometry(wid)
    return x, y, x + w, y + h


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def start_xlogo(s, geometry):
    proc = start_tool(s, "xlogo", "-geometry", geometry)
    wid = wait_until(lambda: s.run("xdotool", "search", "--onlyvisible", "--class", "xlogo", check=False).split(),
                     "xlogo")[0]
    return proc, wid


def first_start_stacking(s):
    """The checks every window manager must pass at a first start; returns the clock, the
    information window and a later program's window."""
    clock = s.find_window("Orvanta", timeout=60)
    info = s.find_window("Information / Settings", timeout=60)
    wait_until(lambda: above(s, clock, info), "the clock above its information window")
    check(not overlap(rect(s, clock), rect(s, info)), f"the information window {rect(s, info)} covers the clock "
                                                      f"{rect(s, clock)}")
    check("_NET_WM_ACTION_CLOSE" in prop(s, info, "_NET_WM_ALLOWED_ACTIONS"),
          "the window manager offers no close for the information window")
    check("SKIP_TASKBAR" not in prop(s, info, "_NET_WM_STATE"), "the information window has no task-bar entry")
    check("SKIP_TASKBAR" in prop(s, clock, "_NET_WM_STATE"), "the clock has a task-bar entry")
    # A program focused afterwards stands above the information window, the clock above it.
    logo, logo_win = start_xlogo(s, "300x300+330+200")
    s.run("xdotool", "windowactivate", logo_win, check=False)
    wait_until(lambda: above(s, logo_win, info), "a later program above the information window")
    wait_until(lambda: above(s, clock, logo_win), "the clock above the later program")
    return clock, info, logo


def icon_by_difference(before, after, top, bottom):
    """The middle of what changed in a strip of the screen (a tray icon drawn by the panel),
    or None."""
    xs, ys = [], []
    for y in range(top, bottom):
        for x in range(before.width):
            if before.pixel(x, y) != after.pixel(x, y):
                xs.append(x)
                ys.append(y)
    return ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2) if xs else None


def steady_strip(s, top, bottom):
    """A screenshot, once a strip of the screen shows the same in two taken a moment apart
    (the panel has drawn what it has); else None."""
    row = 3 * s.width
    first = s.screenshot()
    time.sleep(0.3)
    second = s.screenshot()
    return second if first.data[top * row:bottom * row] == second.data[top * row:bottom * row] else None


def xfce(program):
    with Session(program, width=1280, height=800, files=ROUND_FACE) as s:
        bus = session_bus(s)
        folder = os.path.join(s.env["XDG_CONFIG_HOME"], "xfce4", "xfconf", "xfce-perchannel-xml")
        os.makedirs(folder)
        with open(os.path.join(folder, "xfce4-panel.xml"), "w") as f:
            f.write(XFCE_PANEL)
        wm = start_tool(s, "xfwm4", "--compositor=off")
        panel = None
        logo = None
        try:
            wait_for_window_manager(s)
            panel = start_tool(s, "xfce4-panel")
            wait_until(lambda: len(s.run("xdotool", "search", "--onlyvisible", "--class", "xfce4-panel",
                                         check=False).split()) >= 2, "the panels", timeout=30)
            # The empty tray drawn: the icon is found later as what changed in it.
            empty = wait_until(lambda: steady_strip(s, 0, 28), "the panels drawn")
            s.start()
            clock, info, logo = first_start_stacking(s)

            # Chosen from the menu, the information window comes to the front, focused (the
            # entry hides the open window, and shows it again).
            for shown in (False, True):
                s.choose_menu_entry(clock, "IS1")
                wait_until(lambda: bool(s.visible_windows("Information / Settings")) == shown,
                           f"the information window {'shown' if shown else 'hidden'} from its entry")
            active = lambda: re.findall(r"0x[0-9a-f]+", s.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False))
            wait_until(lambda: active() and int(active()[0], 16) == int(info, 0), "the information window focused")

            # The StatusNotifier item: the panel shows its menu, the option menu, at the icon.
            items = s.run("gdbus", "call", "--session", "--dest", "org.kde.StatusNotifierWatcher", "--object-path",
                          "/StatusNotifierWatcher", "--method", "org.freedesktop.DBus.Properties.Get",
                          "org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems", check=False)
            check("StatusNotifierItem" in items, f"no StatusNotifier item registered: {items}")

            def icon_drawn():
                shot = steady_strip(s, 0, 28)
                return shot and icon_by_difference(empty, shot, 0, 28)
            icon = wait_until(icon_drawn, "the tray icon drawn in the panel")
            before = s.run("xwininfo", "-root", "-children", check=False)
            s.run("xdotool", "mousemove", str(icon[0]), str(icon[1]), "click", "3")

            def menu_at_icon():
                for line in s.run("xwininfo", "-root", "-children", check=False).splitlines():
                    m = re.search(r"(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s", line)
                    if m and m.group(1) not in before and mapped(s, m.group(1)):
                        w, h, x, y = map(int, m.group(2, 3, 4, 5))
                        if w > 100 and h > 200 and abs(x - icon[0]) < 60 and abs(y - icon[1]) < 60:
                            return x, y
                return None
            wait_until(menu_at_icon, "the option menu at the tray icon")
            s.keep_screenshot("xfce-tray-menu")
            s.press_menu_entry("Exit1")
            check(s.wait_exit() == 0, "Exit from the tray's menu did not end the clock")
        finally:
            for proc in (logo, panel, wm, bus):
                if proc:
                    stop(proc)


def icewm(program):
    with Session(program, width=1280, height=800, files=ROUND_FACE) as s:
        wm = start_tool(s, "icewm")
        logo = None
        try:
            wait_for_window_manager(s)
            s.start()
            clock, info, logo = first_start_stacking(s)
            s.keep_screenshot("icewm")

            # IceWM's own tray is an XEmbed one: the icon is a window of ours, and the right
            # button opens the option menu next to it.
            icon = tray_icon(s)
            known = {w[0] for w in orvanta_windows(s)}
            s.run("xdotool", "mousemove", str(icon[0]), str(icon[1]), "click", "3")

            def menu_near_icon():
                for wid, name, w, h, x, y in orvanta_windows(s):
                    if wid not in known and h > 200 and mapped(s, wid) and abs(x - icon[0]) < 400 and \
                            abs(y - icon[1]) < 600:
                        return wid
                return None
            wait_until(menu_near_icon, "the option menu at the tray icon")
            s.run("xdotool", "key", "Escape")
            wait_until(lambda: not menu_near_icon(), "the option menu to close")

            # The window manager's close of the clock is Exit: the program ends, and its last
            # change (a new place) is stored.
            s.run("xdotool", "windowmove", clock, "500", "420")
            wait_until(lambda: s.geometry(clock)[:2] == (500, 420), "the move")
            s.run("wmctrl", "-i", "-c", clock)
            check(s.wait_exit() == 0, "the window manager's close did not end the clock")
            values = stored_values(s)
            check((values.get("Left"), values.get("Top")) == (dword(500), dword(420)),
                  f"the place before the close was not stored: {values.get('Left')} {values.get('Top')}")
        finally:
            for proc in (logo, wm):
                if proc:
                    stop(proc)


def openbox(program):
    with Session(program, width=1280, height=800, files=ROUND_FACE) as s:
        wm = start_tool(s, "openbox", "--sm-disable")
        logo = None
        try:
            wait_for_window_manager(s)
            s.start()
            _, _, logo = first_start_stacking(s)
            s.keep_screenshot("openbox")
        finally:
            for proc in (logo, wm):
                if proc:
                    stop(proc)


def scale_two(program):
    """At a scale of 2 on a 1600 x 1000 screen (800 x 500 logical, less IceWM's task bar) the
    information window fits the work area, with its frame, and stands beside the clock."""
    with Session(program, width=1600, height=1000, files=ROUND_FACE, env={"QT_SCALE_FACTOR": "2"}) as s:
        wm = start_tool(s, "icewm")
        try:
            wait_for_window_manager(s)
            s.start()
            clock = s.wait_painted("Orvanta", timeout=60)
            info = s.wait_painted("Information / Settings", timeout=60)
            area = [int(v) for v in re.findall(r"\d+", s.run("xprop", "-root", "_NET_WORKAREA", check=False))[:4]]
            # Framed by the window manager.
            frame = wait_until(lambda: re.findall(r"\d+", prop(s, info, "_NET_FRAME_EXTENTS")),
                               "the information window's frame")
            left, right, top, bottom = (int(v) for v in frame[-4:]) if len(frame) >= 4 else (0, 0, 0, 0)
            x0, y0, x1, y1 = rect(s, info)
            outer = (x0 - left, y0 - top, x1 + right, y1 + bottom)
            s.keep_screenshot("scale-2")
            check(outer[0] >= area[0] and outer[1] >= area[1] and outer[2] <= area[0] + area[2] and
                  outer[3] <= area[1] + area[3], f"the information window {outer} leaves the work area {area}")
            # Narrower rather than over the clock: its pages scroll.
            check(not overlap(rect(s, clock), outer), f"the information window {outer} covers the clock "
                                                      f"{rect(s, clock)}")
        finally:
            stop(wm)


def stored_beyond_the_screen(program):
    """An information window stored where no monitor is now (one unplugged, values out of
    range) comes up wholly on the screen."""
    for left, top in ((1500, 100), (32767, -32767)):
        with Session(program, files=ROUND_FACE) as s:
            write_registry(s, {"Top": 40, "Left": 30, "InfoSet": 1, "Top3": top, "Left3": left})
            s.start()
            s.find_window("Orvanta")
            info = s.find_window("Information / Settings")
            x0, y0, x1, y1 = rect(s, info)
            check(x0 >= 0 and y0 >= 0 and x1 <= s.width and y1 <= s.height,
                  f"stored at {left},{top}, the information window stands at {x0},{y0}-{x1},{y1}")


def without_window_manager(program):
    """Nobody reads the stay-on-top hint: the clock raises itself over windows mapped later;
    popups (override-redirect) still come above it. Its shadow hint is set for compositors."""
    with Session(program, files=ROUND_FACE) as s:
        s.start()
        clock = s.find_window("Orvanta")
        check("_COMPTON_SHADOW(CARDINAL) = 0" in prop(s, clock, "_COMPTON_SHADOW"), "no shadow hint on the clock")
        x, y, w, h = s.geometry(clock)
        logo, logo_win = start_xlogo(s, f"200x200+{x + 40}+{y + 40}")

        def clock_on_top():
            ids = re.findall(r"^\s+(0x[0-9a-f]+)", s.run("xwininfo", "-root", "-children", check=False), re.M)
            # xwininfo lists the children top first.
            return int(clock, 0) in [int(i, 16) for i in ids] and \
                [int(i, 16) for i in ids].index(int(clock, 0)) < [int(i, 16) for i in ids].index(int(logo_win, 0))
        try:
            wait_until(clock_on_top, "the clock above a window mapped later")
            s.run("xdotool", "windowraise", logo_win)
            # The raise reaches the server and the clock has its moment to answer it; a check
            # at once could still see the order before the raise.
            time.sleep(0.5)
            wait_until(clock_on_top, "the clock above a window raised later")
        finally:
            stop(logo)


def picom_shadows(program):
    """picom with shadows on: no square shadow around the round clock on a white desktop."""
    with Session(program, files=ROUND_FACE) as s:
        picom = start_tool(s, "picom", "--backend", "xrender", "--shadow", "--shadow-opacity", "0.9",
                           "--shadow-radius", "8", "--shadow-offset-x", "4", "--shadow-offset-y", "4",
                           "--no-fading-openclose")
        try:
            # picom shows no sign of being ready that a test can read; it has long taken the
            # screen after this.
            time.sleep(1.5)
            check(picom.poll() is None, "picom did not start: " + open(os.path.join(s.tmp, "picom.log")).read())
            # picom paints its own background where the desktop has no picture: what the
            # spots show without the clock is the reference.
            empty = s.screenshot()
            s.start()
            clock = s.wait_painted()
            x, y, w, h = s.geometry(clock)

            def drawn():
                """The screen once picom shows the face (shadows and all come with it)."""
                now = s.screenshot()
                return now if now.pixel(x + w // 2, y + h // 2) != empty.pixel(x + w // 2, y + h // 2) else None
            shot = wait_until(drawn, "picom drawing the clock")
            # Just past the window's right and bottom edges and in its corners (outside the
            # round outline) a square shadow would darken the desktop.
            spots = [(x + w + 2, y + h // 2), (x + w // 2, y + h + 2), (x + w + 2, y + h + 2), (x + 3, y + 3),
                     (x + w - 4, y + h - 4)]
            dark = [(p, empty.pixel(*p), shot.pixel(*p)) for p in spots
                    if sum(shot.pixel(*p)) < sum(empty.pixel(*p)) - 30]
            s.keep_screenshot("picom")
            check(picom.poll() is None, "picom ended")
            check(not dark, f"a shadow around the clock: {dark}")
        finally:
            stop(picom)


def autostart_through_gio(program):
    """A program folder whose name holds %, $ and a space: the autostart entry written at the
    first start (Autostart is on by default) starts the clock through gio; once the program is
    gone, TryExec makes launchers skip the entry."""
    with Session(program, files=ROUND_FACE) as s:
        folder = os.path.join(s.tmp, "50% $HOME's clock")
        os.makedirs(folder)
        s.program = os.path.join(folder, "orvanta")
        shutil.copy2(program, s.program)
        shutil.copy2(os.path.join(s.folder, "Mask.bmp"), folder)
        entry = os.path.join(s.env["XDG_CONFIG_HOME"], "autostart", "Orvanta.desktop")
        s.start()
        s.find_window("Orvanta")
        wait_until(lambda: os.path.exists(entry), "the autostart entry")
        text = open(entry, encoding="utf-8").read()
        check("TryExec=" + s.program + "\n" in text, f"no TryExec of the program:\n{text}")
        s.proc.terminate()
        check(s.wait_exit() == 0, "the clock did not end")
        check(not s.program_windows(), "a window of the clock is left")

        # The launched clock keeps what it inherits open: gio's output goes nowhere to wait on.
        launched = subprocess.run(["gio", "launch", entry], env=s.env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, timeout=30).returncode
        check(launched == 0, f"gio launch: status {launched}")
        s.proc = None
        wait_until(lambda: s.program_windows(), "the clock started through gio", timeout=30)
        s.run("pkill", "-TERM", "-f", re.escape(s.program), check=False)
        wait_until(lambda: not s.program_windows(), "the launched clock to end")

        os.remove(s.program)
        gone = subprocess.run(["gio", "launch", entry], env=s.env, capture_output=True, text=True, timeout=30)
        check(gone.returncode != 0, f"gio started an entry whose program is gone: {gone.stdout}")


def german_first_start(program):
    files = dict(ROUND_FACE)
    for name in ("German.lang", "French.lang"):
        files[name] = lambda p, name=name: shutil.copy(os.path.join(ASSETS, name), p)
    with Session(program, files=files, env={"LANG": "de_DE.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}) as s:
        s.start()
        s.wait_painted()
        s.proc.terminate()
        check(s.wait_exit() == 0, "the clock did not end")
        values = stored_values(s)
        check(values.get("Language") == '"Deutsch"', f"a German first start chose {values.get('Language')}")


def main():
    program = program_from_argv()
    import sys
    only = sys.argv[2:]
    for case in (stored_beyond_the_screen, without_window_manager, german_first_start, autostart_through_gio, picom_shadows, icewm, openbox, scale_two,
                 xfce):
        if only and case.__name__ not in only:
            continue
        case(program)


if __name__ == "__main__":
    main()
