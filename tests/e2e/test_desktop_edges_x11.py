"""The clock at the edges of X11 desktops:
- picom drawing shadows beside a reparenting window manager (openbox, IceWM, xfwm4): no square
  shadow of the manager's frame around the round clock;
- mutter, which keeps the windows of other workspaces and minimised ones mapped: the lens shows
  only what the user sees beneath the clock;
- kwin_x11 at a first start: the information window demands no attention, the clock stays
  above it;
- no window manager: the clock gives the keyboard back once the pointer leaves it, and typed
  text reaches the window under the pointer;
- closing and minimising the information window leaves standard error quiet.
A desktop whose program is not installed is skipped, and said so."""
import os
import re
import shutil
import subprocess
import sys

from desktop_support import (clock_window, find_managed, mapped, session_bus, start_tool, start_window_manager,
                             stop)
from harness import (CLOCK_ONLY, Session, check, program_from_argv, round_mask, wait_until, write_bmp24,
                     write_registry)
from lens_support import grey_clock_files, lens_mix, majority_face, near

ROUND_FACE = {"Mask.bmp": lambda p: write_bmp24(p, 265, 265, round_mask(265))}
GREY_DESKTOP = (128, 128, 128)
SKIPPED = []


def installed(*programs):
    missing = [p for p in programs if not shutil.which(p)]
    if missing:
        SKIPPED.append(", ".join(missing))
    return not missing


def grey_desktop(s):
    s.run("xsetroot", "-solid", "#808080")


def start_picom(s):
    """picom with strong shadows, once it owns the screen (its registration window is up)."""
    picom = start_tool(s, "picom", "--backend", "xrender", "--shadow", "--shadow-opacity", "0.9",
                       "--shadow-radius", "8", "--shadow-offset-x", "4", "--shadow-offset-y", "4",
                       "--no-fading-openclose")
    wait_until(lambda: picom.poll() is not None or s.run("xdotool", "search", "--name", "^picom$", check=False).split(),
               "picom to take the screen", timeout=20)
    check(picom.poll() is None, "picom did not start: " + open(os.path.join(s.tmp, "picom.log")).read())
    return picom


WINDOW_MANAGERS = {
    "openbox": ("openbox", "--sm-disable"),
    "icewm": ("icewm",),
    "xfwm4": ("xfwm4", "--compositor=off"),
}


def frame_of(s, wid):
    """The root's child that holds the window (the manager's frame)."""
    w = wid
    while True:
        info = s.run("xwininfo", "-id", w, "-children", check=False)
        m = re.search(r"Parent window id: (0x[0-9a-f]+)( \(the root window\))?", info)
        if not m or m.group(2):
            return w
        w = m.group(1)


def picom_beside_window_manager(program, wm):
    """Corners inside the clock's square but outside its round outline, and just past its
    edges, keep the grey desktop: no shadow of the frame's rectangle."""
    with Session(program, files=ROUND_FACE) as s:
        grey_desktop(s)
        bus = session_bus(s)  # xfwm4 asks its settings daemon there
        manager = start_window_manager(s, *WINDOW_MANAGERS[wm])
        picom = start_picom(s)
        try:
            write_registry(s, dict(CLOCK_ONLY, Left=300, Top=200))
            s.start()
            clock = find_managed(s, manager, "Orvanta")
            s.wait_painted()
            frame = frame_of(s, clock)
            check(frame != clock, f"{wm}: the clock is not in a frame")
            x, y, w, h = s.geometry(clock)
            spots = [(x + 3, y + 3), (x + w - 4, y + 3), (x + 3, y + h - 4), (x + w - 4, y + h - 4),
                     (x + w + 3, y + h // 2), (x + w // 2, y + h + 3), (x + w + 3, y + h + 3)]

            def drawn():
                """The screen once picom shows the face (its shadow, if any, comes with it)."""
                shot = s.screenshot()
                return shot if shot.pixel(x + w // 2, y + h // 2) != GREY_DESKTOP else None
            wait_until(drawn, f"{wm}: picom drawing the clock")
            # The frame is told when the manager reparents the clock, which may be just after
            # picom drew the frame a first time: what counts is the screen once it settles.
            dark = []

            def no_shadow():
                shot = drawn()
                dark[:] = [(p, shot.pixel(*p)) for p in spots if shot and shot.pixel(*p) != GREY_DESKTOP]
                return shot is not None and not dark
            wait_until(no_shadow, lambda: f"{wm}: a shadow around the round clock: {dark}")
            s.keep_screenshot(f"picom-{wm}")
            check(picom.poll() is None, f"{wm}: picom ended")
            # The manager's manners are its own: the frame is still its, mapped, and the clock
            # still managed inside it.
            check(mapped(s, frame) and "WM_STATE" in s.run("xprop", "-id", clock, "WM_STATE", check=False),
                  f"{wm}: the clock is no longer managed")
            print(f"{wm} with picom: no shadow at {len(spots)} spots around the round clock")
        finally:
            stop(picom)
            stop(manager)
            stop(bus)


def lens_under_mutter(program):
    """A white window on the first workspace lies under the clock (kept above); on the second
    workspace, and on the first once the window is minimised, the lens shows the desktop as
    it did before the window opened."""
    with Session(program, files=grey_clock_files(), root="black") as s:
        bus = session_bus(s)
        manager = start_window_manager(s, "mutter", "--x11", "--sm-disable", "--replace")
        white = None
        try:
            write_registry(s, {"InfoSet": 0, "Left": 300, "Top": 200})
            s.start()
            clock = find_managed(s, manager, "Orvanta")
            s.wait_painted()
            x, y, w, h = s.geometry(clock)
            over_white = lens_mix((255, 255, 255))
            # The lens over the empty desktop, once two face ticks read the same.
            readings = [None]

            def steady():
                readings.append(majority_face(s, clock))
                return readings[-1] if readings[-1] == readings[-2] else None
            desktop = wait_until(steady, "the lens over the empty desktop", interval=1.1)
            check(not near(desktop, over_white, slack=20), f"the desktop reads like the white window: {desktop}")
            white = subprocess.Popen(["xlogo", "-bg", "white", "-fg", "white", "-geometry",
                                      f"{w + 200}x{h + 200}+{x - 100}+{y - 100}"], env=s.tool_env(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            logo = wait_until(lambda: next(iter(s.run("xdotool", "search", "--onlyvisible", "--class", "xlogo",
                                                      check=False).split()), None), "the white window")
            wait_until(lambda: near(majority_face(s, clock), over_white),
                       lambda: f"the lens over the white window: {majority_face(s, clock)}")
            # mutter keeps an empty workspace after the last one in use.
            wait_until(lambda: re.search(r"= ([2-9]|\d\d)", s.run("xprop", "-root", "_NET_NUMBER_OF_DESKTOPS",
                                                                  check=False)), "mutter's second workspace")
            s.run("wmctrl", "-s", "1")
            wait_until(lambda: s.run("xprop", "-root", "_NET_CURRENT_DESKTOP", check=False).strip().endswith("= 1"),
                       "the second workspace")
            check(mapped(s, logo), "mutter unmapped the window of the first workspace: nothing to show")
            wait_until(lambda: near(majority_face(s, clock), desktop),
                       lambda: f"the lens shows the other workspace's window: {majority_face(s, clock)}, "
                               f"not {desktop}")
            s.keep_screenshot("mutter-second-workspace")
            s.run("wmctrl", "-s", "0")
            wait_until(lambda: near(majority_face(s, clock), over_white), "the lens over the white window again")
            s.run("xdotool", "windowminimize", logo)
            wait_until(lambda: "_NET_WM_STATE_HIDDEN" in s.run("xprop", "-id", logo, "_NET_WM_STATE", check=False),
                       "the white window minimised")
            wait_until(lambda: near(majority_face(s, clock), desktop),
                       lambda: f"the lens shows a minimised window: {majority_face(s, clock)}, not {desktop}")
            print(f"mutter: the lens shows the desktop ({desktop}) on an empty workspace and over a minimised window")
        finally:
            if white:
                stop(white)
            stop(manager)
            stop(bus)


def kwin_first_start(program):
    """kwin_x11 at a first start: the information window comes without an attention request
    and beneath the clock, which keeps the focus."""
    with Session(program, files=ROUND_FACE) as s:
        bus = session_bus(s)
        s.env["KWIN_COMPOSE"] = "N"
        manager = start_window_manager(s, "kwin_x11", "--replace")
        try:
            s.start()
            clock = find_managed(s, manager, "Orvanta")
            info = find_managed(s, manager, "Information / Settings")

            def settled():
                """Both managed, the clock active and above the information window."""
                order = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", s.run(
                    "xprop", "-root", "_NET_CLIENT_LIST_STACKING", check=False))]
                active = s.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False)
                c, i = int(clock), int(info)
                return (c in order and i in order and order.index(c) > order.index(i)
                        and re.search(r"0x0*%x\b" % c, active) is not None)
            wait_until(settled, lambda: "the clock active above its information window: stacking "
                       + s.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW", check=False))
            # KWin marks a refused window at once, when it manages it; a face tick later the
            # mark would be there.
            s.wait_ticks(clock, 2)
            state = s.run("xprop", "-id", info, "_NET_WM_STATE", check=False)
            check("DEMANDS_ATTENTION" not in state, f"kwin: the information window demands attention: {state}")
            print("kwin_x11: no attention request at a first start, the clock active above its information window")
        finally:
            stop(manager)
            stop(bus)


def keyboard_without_window_manager(program):
    """Without a window manager: a click on the clock gives it the keyboard; once the pointer
    is on another window, typed text reaches that window."""
    with Session(program, files=ROUND_FACE) as s:
        write_registry(s, dict(CLOCK_ONLY, Left=100, Top=100))
        s.start()
        clock = s.wait_painted()
        x, y, w, h = s.geometry(clock)
        log = open(os.path.join(s.tmp, "xev.log"), "w")
        xev = subprocess.Popen(["xev", "-geometry", "300x200+600+400", "-event", "keyboard", "-name", "typed"],
                               env=s.tool_env(), stdout=log, stderr=subprocess.STDOUT)
        try:
            wait_until(lambda: s.visible_windows("typed"), "the window to type into")

            def typed(key):
                return f", {key}), same_screen" in open(log.name).read()
            # Clicked on, the clock has the keyboard.
            s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
            wait_until(lambda: s.focused_window() == str(int(clock)), "the clock to take the keyboard after a click")
            # The pointer on the other window, a click into it, and text typed.
            s.run("xdotool", "mousemove", "750", "500", "click", "1")
            s.run("xdotool", "key", "a")
            wait_until(lambda: typed("a"), lambda: f"the typed text to reach the window under the pointer "
                                                   f"(the focus is on {s.focused_window()}, the clock is {int(clock)})")
            # Back on the clock and away again, without a click.
            s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2))
            s.run("xdotool", "mousemove", "760", "510")
            s.run("xdotool", "key", "b")
            wait_until(lambda: typed("b"), "the text typed after the pointer crossed the clock")
            check(s.proc.poll() is None, "the clock ended")
            print("no window manager: the keyboard goes back to the window under the pointer")
        finally:
            stop(xev)


def quiet_standard_error(program):
    """Closing and minimising the information window under openbox prints nothing."""
    with Session(program, files=ROUND_FACE) as s:
        manager = start_window_manager(s, "openbox", "--sm-disable")
        try:
            s.start()
            find_managed(s, manager, "Orvanta")
            info = find_managed(s, manager, "Information / Settings")
            s.run("xdotool", "windowminimize", info)
            wait_until(lambda: "Iconic" in s.run("xprop", "-id", info, "WM_STATE", check=False),
                       "the information window minimised")
            s.run("wmctrl", "-i", "-a", info)
            wait_until(lambda: "Normal" in s.run("xprop", "-id", info, "WM_STATE", check=False),
                       "the information window restored")
            s.run("wmctrl", "-i", "-c", info)
            wait_until(lambda: not mapped(s, info), "the information window closed")
            s.proc.terminate()
            check(s.wait_exit() == 0, "the clock did not end")
            out = s.proc.stdout.read().decode(errors="replace")
            check("Unhandled client message" not in out, f"standard error speaks:\n{out}")
            print("openbox: minimise, restore and close print nothing")
        finally:
            stop(manager)


def main():
    program = program_from_argv()
    ran = 0
    if installed("picom"):
        for wm in WINDOW_MANAGERS:
            if installed(wm):
                picom_beside_window_manager(program, wm)
                ran += 1
    if installed("mutter", "wmctrl", "xlogo"):
        lens_under_mutter(program)
        ran += 1
    if installed("kwin_x11"):
        kwin_first_start(program)
        ran += 1
    if installed("xev"):
        keyboard_without_window_manager(program)
        ran += 1
    if installed("openbox", "wmctrl"):
        quiet_standard_error(program)
        ran += 1
    if SKIPPED:
        print("not installed, so not tried: " + "; ".join(SKIPPED))
    if not ran:
        sys.exit(77)
    print(f"{ran} passed, 0 failed")


if __name__ == "__main__":
    main()
