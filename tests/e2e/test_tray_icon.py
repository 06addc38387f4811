"""The clock's tray icon under Xvfb with a real tray host (trayer): left clicks hide the clock
and bring it back (also two in a row), the right button opens the option menu at the icon even with the clock
hidden, and "Exit" there ends the program. A tray that starts after the clock gets the icon."""
import time

from desktop_support import click, clock_window, mapped, orvanta_windows, start_tray, stop, tray_icon
from harness import Session, check, program_from_argv, wait_until


def clicks_hide_show_and_menu(program):
    with Session(program) as s:
        tray = start_tray(s)
        try:
            s.start()
            clock = clock_window(s)
            icon = tray_icon(s)

            click(s, icon, 1)
            wait_until(lambda: not mapped(s, clock), "the clock to hide")
            click(s, icon, 1)
            wait_until(lambda: mapped(s, clock), "the clock to come back")
            # Two clicks in a row, within the double-click time: hidden and brought back. What
            # is checked is where they leave it once both are handled, a while after.
            s.run("xdotool", "mousemove", str(icon[0]), str(icon[1]), "click", "--repeat", "2", "--delay", "150", "1")
            time.sleep(1.0)
            check(mapped(s, clock), "two clicks in a row left the clock hidden")

            # Hidden again, the right button still opens the option menu next to the icon.
            click(s, icon, 1)
            wait_until(lambda: not mapped(s, clock), "the clock to hide")
            click(s, icon, 3)

            def menu():
                for wid, name, w, h, x, y in orvanta_windows(s):
                    if wid != clock and h > 300 and mapped(s, wid):
                        return x, y, w, h
                return None
            mx, my, mw, mh = wait_until(menu, "the option menu")
            check(abs(my - icon[1]) < 40, f"menu top {my} far from the icon at {icon}")
            check(mx <= icon[0] <= mx + mw + 40, f"menu {mx}..{mx + mw} not at the icon {icon}")

            s.press_menu_entry("Exit1")
            status = s.wait_exit()
            check(status == 0, f"exit status {status}")
        finally:
            stop(tray)


def tray_that_appears_later(program):
    with Session(program) as s:
        s.start()
        # The clock up and drawn before any tray is there.
        clock = s.wait_painted()
        tray = start_tray(s)
        try:
            icon = tray_icon(s)
            click(s, icon, 1)
            wait_until(lambda: not mapped(s, clock), "a click on the late icon to hide the clock")
        finally:
            stop(tray)


def main():
    program = program_from_argv()
    clicks_hide_show_and_menu(program)
    tray_that_appears_later(program)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
