"""The clock's tray icon under Xvfb with a real tray host (trayer): left clicks hide the clock
and bring it back (also two in a row), the right button opens the option menu at the icon even with the clock
hidden, and "Exit" there ends the program. A tray that starts after the clock gets the icon."""
import re
import subprocess
import time

from harness import Session, check, program_from_argv

# A line of `xwininfo -root -tree`: id "name": ("instance" "class")  WxH+x+y  +absx+absy
WINDOW = re.compile(r'^\s*(0x[0-9a-f]+) "([^"]*)": \("orvanta" "[^"]*"\)\s+(\d+)x(\d+)[+-]\d+[+-]\d+\s+\+(-?\d+)\+(-?\d+)')


def orvanta_windows(s):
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


def wait_for(what, test, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = test()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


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
    return wait_for("the tray icon", settled)


def clock_window(s):
    def find():
        for wid, name, w, h, x, y in orvanta_windows(s):
            if name == "Orvanta" and w >= 100 and h >= 100 and mapped(s, wid):
                return wid
        return None
    return wait_for("the clock window", find)


def start_tray(s):
    return subprocess.Popen(
        ["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "64",
         "--heighttype", "pixel", "--height", "32", "--SetDockType", "false", "--transparent", "false"],
        env=s.tool_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        proc.wait(timeout=10)


def click(s, at, button):
    s.run("xdotool", "mousemove", str(at[0]), str(at[1]), "click", str(button))
    time.sleep(0.8)


def clicks_hide_show_and_menu(program):
    with Session(program) as s:
        tray = start_tray(s)
        try:
            time.sleep(1.0)
            s.start()
            clock = clock_window(s)
            icon = tray_icon(s)

            click(s, icon, 1)
            wait_for("the clock to hide", lambda: not mapped(s, clock))
            click(s, icon, 1)
            wait_for("the clock to come back", lambda: mapped(s, clock))
            # Two clicks in a row, within the double-click time: hidden and brought back.
            s.run("xdotool", "mousemove", str(icon[0]), str(icon[1]), "click", "--repeat", "2", "--delay", "150", "1")
            time.sleep(1.0)
            check(mapped(s, clock), "two clicks in a row left the clock hidden")

            # Hidden again, the right button still opens the option menu next to the icon.
            click(s, icon, 1)
            wait_for("the clock to hide", lambda: not mapped(s, clock))
            click(s, icon, 3)

            def menu():
                for wid, name, w, h, x, y in orvanta_windows(s):
                    if wid != clock and h > 300 and mapped(s, wid):
                        return x, y, w, h
                return None
            mx, my, mw, mh = wait_for("the option menu", menu)
            check(abs(my - icon[1]) < 40, f"menu top {my} far from the icon at {icon}")
            check(mx <= icon[0] <= mx + mw + 40, f"menu {mx}..{mx + mw} not at the icon {icon}")

            # Up from a fresh menu selects its last entry, "Exit".
            s.run("xdotool", "key", "Up", "Return")
            status = s.wait_exit()
            check(status == 0, f"exit status {status}")
        finally:
            stop(tray)


def tray_that_appears_later(program):
    with Session(program) as s:
        s.start()
        clock_window(s)
        time.sleep(1.0)
        tray = start_tray(s)
        try:
            icon = tray_icon(s)
            click(s, icon, 1)
            clock = None
            for wid, name, w, h, x, y in orvanta_windows(s):
                if name == "Orvanta" and w >= 100 and h >= 100:
                    clock = wid
            check(clock is not None and not mapped(s, clock), "a click on the late icon did not hide the clock")
        finally:
            stop(tray)


def main():
    program = program_from_argv()
    clicks_hide_show_and_menu(program)
    tray_that_appears_later(program)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
