"""The clock's windows keep their places under a reparenting window manager (xfwm4, openbox):
the information window, minimised and chosen from the menu, comes back open, focused and in
one choice; closed and reopened against the screen's right edge it stands where it stood,
every time, and so does its stored place; the clock hidden and shown from the tray stands
where it stood, also reaching past the screen's edge, and its stored place with it."""
import re
import shutil
import sys

from desktop_support import click, mapped, session_bus, start_tray, start_window_manager, stop, tray_icon
from harness import Session, check, dword, program_from_argv, round_mask, stored_values, wait_until, write_bmp24

SKIPPED = 77
SIZE = 200
TITLE = "Information / Settings"
FILES = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
MANAGERS = {"xfwm4": ("xfwm4", "--compositor=off"), "openbox": ("openbox", "--sm-disable")}


def wm_state(s, wid):
    out = s.run("xprop", "-id", wid, "WM_STATE", check=False)
    m = re.search(r"window state: (\w+)", out)
    return m.group(1) if m else None


def active_window(s):
    found = re.findall(r"0x[0-9a-f]+", s.run("xprop", "-root", "_NET_ACTIVE_WINDOW", check=False))
    return int(found[0], 16) if found else None


def frame_extents(s, wid):
    """left, right, top, bottom of the manager's frame (zeros if it sets none)."""
    out = s.run("xprop", "-id", wid, "_NET_FRAME_EXTENTS", check=False)
    numbers = [int(n) for n in re.findall(r"\d+", out.partition("=")[2])]
    return tuple(numbers) if len(numbers) == 4 else (0, 0, 0, 0)


def client_at(s, wid):
    """The window's own top-left corner on the root (inside any frame)."""
    info = s.run("xwininfo", "-id", wid, check=False)
    found = [re.search(rf"Absolute upper-left {axis}:\s+(-?\d+)", info) for axis in "XY"]
    return tuple(int(m.group(1)) for m in found) if all(found) else None


def move_to(s, wid, want, axes=(0, 1)):
    """The window's own corner at `want` on the given axes, as a user drags it there: managers
    place a moved window by its frame or by its own corner, and some keep it off an edge, so
    the move is mended by what it missed."""
    request = list(want)
    for _ in range(3):
        before = client_at(s, wid)
        s.run("xdotool", "windowmove", wid, *map(str, request))
        try:
            wait_until(lambda: all(client_at(s, wid)[a] == want[a] for a in axes), "the window at its place", 3)
            return client_at(s, wid)
        except AssertionError:
            wait_until(lambda: client_at(s, wid) != before, "the window to move", 5)
        now = client_at(s, wid)
        request = [request[a] + (want[a] - now[a] if a in axes else 0) for a in (0, 1)]
    raise AssertionError(f"the window at {want} on axes {axes}: {client_at(s, wid)}")


def stored_place(s, left, top):
    def saved():
        try:
            values = stored_values(s)
        except FileNotFoundError:
            return None
        return (values.get(left), values.get(top))
    return saved


def info_comes_back_from_minimised(s, clock):
    info = s.find_window(TITLE, timeout=60)
    before = client_at(s, info)
    s.run("xdotool", "windowminimize", "--sync", info, check=False)
    wait_until(lambda: wm_state(s, info) == "Iconic", lambda: f"the information window minimised ({wm_state(s, info)})")
    # One choice brings it back: restored, mapped, the active window.
    s.choose_menu_entry(clock, "IS1")
    wait_until(lambda: wm_state(s, info) == "Normal" and mapped(s, info),
               lambda: f"the information window restored (state {wm_state(s, info)})")
    wait_until(lambda: active_window(s) == int(info, 0), "the restored information window active")
    # openbox slides it back from its task-bar place.
    wait_until(lambda: client_at(s, info) == before, lambda: f"restored at {client_at(s, info)}, stood at {before}", 5)
    # Open, so the next choice closes it; the one after brings it where it stood.
    at = client_at(s, info)
    info = reopen(s, clock)
    wait_until(lambda: client_at(s, info) == at, lambda: f"reopened at {client_at(s, info)}, stood at {at}", 5)
    return info


def reopen(s, clock):
    s.choose_menu_entry(clock, "IS1")
    wait_until(lambda: not s.visible_windows(TITLE), "the information window closed")
    s.choose_menu_entry(clock, "IS1")
    return s.find_window(TITLE, timeout=30)


def info_reopens_where_it_was(s, clock, info):
    left, right, top, bottom = frame_extents(s, info)
    width = int(re.search(r"Width:\s+(\d+)", s.run("xwininfo", "-id", info)).group(1))
    # Its frame against the screen's right edge.
    want = move_to(s, info, (s.width - right - width, 200), axes=(0,))
    stored = stored_place(s, "Left3", "Top3")
    frame_corner = (dword(want[0] - left), dword(want[1] - top))
    wait_until(lambda: stored() == frame_corner, lambda: f"the frame's corner {frame_corner} stored: {stored()}")
    for round_ in range(3):
        info = reopen(s, clock)
        wait_until(lambda: client_at(s, info) == want,
                   lambda: f"reopened ({round_ + 1}) at {client_at(s, info)}, stood at {want}", 5)
        # The place the window reached by its map is not taken for a move of the user's.
        s.wait_ticks(clock, 3)
        check(client_at(s, info) == want, f"reopened ({round_ + 1}) then at {client_at(s, info)}, stood at {want}")
        check(stored() == frame_corner, f"stored after reopening ({round_ + 1}): {stored()}, was {frame_corner}")
    return info


def clock_keeps_its_place_through_the_tray(s, clock):
    tray = start_tray(s)
    try:
        # Reaching past the bottom of the screen, where a manager pulls a window it maps.
        place = move_to(s, clock, (s.width - 240, s.height - SIZE + 50))
        stored = stored_place(s, "Left", "Top")
        wait_until(lambda: stored() == (dword(place[0]), dword(place[1])),
                   lambda: f"the clock's place stored: {stored()}")
        icon = tray_icon(s)
        for round_ in range(2):
            click(s, icon, 1)
            wait_until(lambda: not mapped(s, clock), "the clock hidden from the tray")
            click(s, icon, 1)
            wait_until(lambda: mapped(s, clock), "the clock shown from the tray")
            # Where the manager may have put it first, and where it settles a moment after.
            s.wait_ticks(clock, 2)
            check(client_at(s, clock) == place, f"shown ({round_ + 1}) at {client_at(s, clock)}, stood at {place}")
            check(stored() == (dword(place[0]), dword(place[1])), f"stored place after showing: {stored()}")
    finally:
        stop(tray)


def under(program, manager):
    with Session(program, width=1280, height=800, files=FILES) as s:
        bus = session_bus(s)  # xfwm4 reads its settings over the bus
        wm = None
        try:
            wm = start_window_manager(s, *MANAGERS[manager])
            s.start()
            clock = s.wait_painted()
            # The clock clear of the information window's place by the right edge.
            move_to(s, clock, (40, 40))
            info = info_comes_back_from_minimised(s, clock)
            info_reopens_where_it_was(s, clock, info)
            clock_keeps_its_place_through_the_tray(s, clock)
            s.keep_screenshot(manager)
        finally:
            for proc in (wm, bus):
                if proc:
                    stop(proc)


def main():
    program = program_from_argv()
    managers = [m for m in MANAGERS if shutil.which(m)]
    if not managers or not shutil.which("trayer"):
        print("skipped: no window manager or no trayer")
        sys.exit(SKIPPED)
    for manager in managers:
        under(program, manager)
        print(f"{manager}: passed")
    print(f"{len(managers)} passed, 0 failed")


if __name__ == "__main__":
    main()
