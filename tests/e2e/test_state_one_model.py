"""What the clock shows, what its menu ticks and what it stores agree, on the real program:
the information window left open comes back open after every way the clock ends, and one
closed by the window manager stays closed; a skin
switch with the window closed neither opens it nor stores it open; a skin's Defs.ini
transparency is the one the window shows, and the stored level wins at the next start; a
still skin chosen after an animated one shows its own face at once; Stay on Top turned off
and on again keeps the same window with its desktop hints (no task-bar button, every
workspace) under openbox."""
import os
import signal
import time

from desktop_support import find_managed, gadget_hints, net_wm, session_bus, start_openbox, start_window_manager, stop
from face_support import close_to, face_colour
from harness import (CLOCK_ONLY, Session, check, opacity, program_from_argv, round_mask, stored_values, wait_until,
                     write_bmp24, write_registry)

TITLE = "Information / Settings"
SIZE, ANIM_SIZE = 200, 240
RED, GREEN, BLUE = (220, 30, 30), (30, 200, 30), (30, 30, 220)
# _NET_WM_WINDOW_OPACITY of the "30%" and "50%" levels.
OPACITY_30, OPACITY_50 = 3031741620, 2139062143


def skin(folder, size, frames, defs=None):
    os.makedirs(folder, exist_ok=True)
    write_bmp24(os.path.join(folder, "Mask.bmp"), size, size, round_mask(size))
    for name, colour in frames.items():
        write_bmp24(os.path.join(folder, name), size, size, lambda x, y, c=colour: c)
    if defs:
        with open(os.path.join(folder, "Defs.ini"), "w") as f:
            f.write(defs)


def choose_skin(s, win, name):
    s.choose_menu_entry(win, "Skin1", name)
    away(s)


def away(s):
    """The pointer off the clock, which stands in the top left: "Auto" makes it opaque under it."""
    s.run("xdotool", "mousemove", str(s.width - 5), str(s.height - 5))


def start(s):
    s.start()
    return s.wait_painted()


def info_window_survives_every_end(program):
    """Open at the first start; Exit, TERM, HUP or INT: it is stored open and comes back."""
    with Session(program, files={"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}) as s:
        for end in ("Exit", signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            name = end if isinstance(end, str) else end.name
            clock = start(s)
            s.wait_painted(TITLE)
            if end == "Exit":
                s.choose_menu_entry(clock, "Exit1")
            else:
                s.proc.send_signal(end)
            check(s.wait_exit() == 0, f"{name}: exit status")
            stored = stored_values(s)
            check(stored.get("InfoSet") == "dword:00000001", f"{name}: stored InfoSet {stored.get('InfoSet')}")
            check(stored.get("Main25") == "dword:00000001", f"{name}: stored Main25 {stored.get('Main25')}")
        start(s)
        wait_until(lambda: s.visible_windows(TITLE), "the information window after the restarts")
        s.proc.send_signal(signal.SIGTERM)
        s.wait_exit()


def window_managers_close_is_the_users(program):
    """Under openbox the window manager's close (Alt+F4) is the user's close: stored closed
    when the clock then ends, and the next start shows the clock alone."""
    with Session(program, files={"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}) as s:
        wm = start_openbox(s)
        try:
            s.start()
            find_managed(s, wm, "Orvanta")
            info = find_managed(s, wm, TITLE)
            s.wait_painted(TITLE)
            s.run("xdotool", "windowactivate", "--sync", info, "key", "alt+F4")
            wait_until(lambda: not s.visible_windows(TITLE), "the window manager's close")
            s.proc.send_signal(signal.SIGTERM)
            check(s.wait_exit() == 0, "exit status")
            stored = stored_values(s).get("InfoSet")
            check(stored == "dword:00000000", f"stored InfoSet {stored}")
            start(s)
            # What is checked: nothing comes within a while after the first frame (the window
            # would come right after it).
            time.sleep(2.0)
            check(not s.visible_windows(TITLE), "the information window came back after the window manager closed it")
            s.proc.send_signal(signal.SIGTERM)
            s.wait_exit()
        finally:
            wm.terminate()
            wm.wait()


def skin_switches(program):
    with Session(program) as s:
        skin(s.folder, SIZE, {"mech_0000.bmp": GREEN})
        # Defs.ini: 30 % see-through; its InformationSettings (on by default) is no show.
        skin(os.path.join(s.folder, "Skins", "Tinted"), SIZE, {"mech_0000.bmp": BLUE}, "[Transparency]\nValue=3\n")
        skin(os.path.join(s.folder, "Skins", "Anim"), ANIM_SIZE, {"mech_0000.bmp": RED, "mech_0001.bmp": RED})
        write_registry(s, dict(CLOCK_ONLY))
        away(s)
        clock = start(s)

        # Anim, then Tinted, with the information window closed.
        choose_skin(s, clock, "Anim")
        wait_until(lambda: s.geometry(clock)[2] == ANIM_SIZE, "the animated skin")
        choose_skin(s, clock, "Tinted")
        wait_until(lambda: s.geometry(clock)[2] == SIZE and close_to(face_colour(s, clock), BLUE), "the tinted skin")
        wait_until(lambda: opacity(s, clock) == OPACITY_30,
                   lambda: f"Defs.ini's 30 % on the window: it shows {opacity(s, clock)}", 5)
        check(not s.visible_windows(TITLE), "a skin switch showed the information window")
        s.keep_screenshot("tinted")
        # The first click on "Information / Settings" shows the window (no stray tick to remove).
        s.choose_menu_entry(clock, "IS1")
        wait_until(lambda: s.visible_windows(TITLE), "the information window from its entry")
        s.choose_menu_entry(clock, "IS1")
        wait_until(lambda: not s.visible_windows(TITLE), "the information window to close from its entry")
        s.choose_menu_entry(clock, "ransparency1", "N501")
        wait_until(lambda: opacity(s, clock) == OPACITY_50, "the 50 % level")
        s.choose_menu_entry(clock, "Exit1")
        check(s.wait_exit() == 0, "exit status")
        stored = stored_values(s)
        check(stored.get("InfoSet") == "dword:00000000", f"stored InfoSet {stored.get('InfoSet')}")
        check(stored.get("Transparency") == "dword:00000005", f"stored Transparency {stored.get('Transparency')}")

        # The stored level wins over the skin's Defs.ini, on the window as in the store.
        away(s)
        clock = start(s)
        # What is checked: nothing comes within a while after the first frame.
        time.sleep(2.0)
        check(not s.visible_windows(TITLE), "the information window opened unasked")
        check(opacity(s, clock) == OPACITY_50, f"restored with opacity {opacity(s, clock)}, stored 50 %")

        # Anim -> Default: the still skin's own face comes (that it is presented at once,
        # without waiting for a tick, is checked in tests/unit/ui/SkinSwitch_test.cpp).
        choose_skin(s, clock, "Anim")
        wait_until(lambda: s.geometry(clock)[2] == ANIM_SIZE and close_to(face_colour(s, clock), RED),
                   "the animated skin's face")
        choose_skin(s, clock, "Default1")
        wait_until(lambda: s.geometry(clock)[2] == SIZE and close_to(face_colour(s, clock), GREEN),
                   "Default's face after it was chosen", 10)
        s.keep_screenshot("default-face")
        s.proc.send_signal(signal.SIGTERM)
        s.wait_exit()


def stay_on_top_in_place(program, *window_manager):
    """Stay on Top changes the same window's layer, under each window manager's rules (IceWM
    grants no change of a mapped window's layer; the clock maps it again)."""
    with Session(program, files={"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}) as s:
        write_registry(s, dict(CLOCK_ONLY))
        # xfwm4 reads its settings over the session bus.
        bus = session_bus(s)
        wm = start_window_manager(s, *window_manager)
        try:
            s.start()
            clock = find_managed(s, wm, "Orvanta")
            wait_until(lambda: gadget_hints(s, clock), "the gadget hints on the clock")
            check("_NET_WM_STATE_ABOVE" in net_wm(s, clock), f"not above the others: {net_wm(s, clock)}")
            s.choose_menu_entry(clock, "StayonTop1")
            wait_until(lambda: "_NET_WM_STATE_ABOVE" not in net_wm(s, clock), "the clock to leave the top layer")
            s.choose_menu_entry(clock, "StayonTop1")
            wait_until(lambda: "_NET_WM_STATE_ABOVE" in net_wm(s, clock), "the clock back in the top layer")
            # A window made anew would show a moment after the change.
            time.sleep(0.5)
            check(s.find_window() == clock, "Stay on Top made a new window")
            check(gadget_hints(s, clock), f"the desktop hints went with Stay on Top: {net_wm(s, clock)}")
            s.proc.send_signal(signal.SIGTERM)
            s.wait_exit()
        except AssertionError as e:
            raise AssertionError(f"under {window_manager[0]}: {e}") from e
        finally:
            stop(wm)
            stop(bus)


def main():
    program = program_from_argv()
    info_window_survives_every_end(program)
    window_managers_close_is_the_users(program)
    skin_switches(program)
    for window_manager in (("openbox", "--sm-disable"), ("icewm",), ("xfwm4", "--compositor=off")):
        stay_on_top_in_place(program, *window_manager)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
