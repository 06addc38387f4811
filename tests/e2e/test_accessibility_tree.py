"""What a screen reader finds of the clock, walked with pyatspi on a private session bus under
Xvfb: the face's name says the time the hands show, each statistic's caption carries its value
(also on a tab never opened), a page tab of the information window opens its page through its
action, and the About window's links are links. Exits 77 (skipped) where the AT-SPI tools are missing."""
import importlib.util
import os
import shutil
import subprocess
import sys

SKIPPED = 77
SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def have_pyatspi():
    return all(importlib.util.find_spec(m) is not None for m in ("gi", "pyatspi"))


# pyatspi comes as a Debian package for the system's python; a test run by another python
# (a python3 of pyenv found first on PATH) runs again under the system's.
if not have_pyatspi():
    if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("skipped: pyatspi is not installed")
    sys.exit(SKIPPED)

from harness import FULL_OPACITY, Session, check, opacity, program_from_argv, wait_until  # noqa: E402

# The pinned wall time; on the default start and dial the hands show it on a 12-hour dial.
PINNED = "2024-05-17 10:30:15"
FACE_NAME = "Orvanta clock face: 10:30:15 on a dial of 12 divisions"
# Common's captions and how many seconds one unit of each holds.
COMMON_UNITS = {"Life in Minutes:": 60, "Life in Hours:": 3600, "Life in days:": 86400}


def start_buses(s):
    """A session bus of the test's own and the accessibility bus on it."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           env=s.tool_env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    address = bus.stdout.readline().strip()
    check(address, "dbus-daemon gave no address")
    s.env["DBUS_SESSION_BUS_ADDRESS"] = address
    launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=s.tool_env(),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # pyatspi of this process finds its buses through the same environment.
    os.environ.update({"DBUS_SESSION_BUS_ADDRESS": address, "DISPLAY": s.env["DISPLAY"]})
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    return [launcher, bus]


def stop_all(procs):
    for p in procs:
        p.terminate()
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def find_application(pyatspi, name, timeout=30):
    def found():
        return next((app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == name), None)
    return wait_until(found, f"the application {name!r} on the accessibility bus", timeout, interval=0.3)


def in_tree(probe, what):
    """Polls `probe` until it finds something: the accessible tree follows the widgets as
    events arrive."""
    return wait_until(probe, what, interval=0.3)


def descendants(pyatspi, root, role=None, name=None):
    return pyatspi.findAllDescendants(
        root, lambda a: (role is None or a.getRole() == role) and (name is None or a.name == name))


def window_named(pyatspi, app, name):
    for child in app:
        if child is not None and child.name == name:
            return child
    return None


def press(pyatspi, accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names or "press" in names, f"{accessible.name!r} offers no press action: {names}")
    action.doAction(names.index("Press") if "Press" in names else names.index("press"))


def number(text):
    digits = "".join(c for c in text if c.isdigit() or c == ".")
    check(digits, f"no number in {text!r}")
    return float(digits)


def main():
    program = program_from_argv()
    for tool in ("dbus-daemon", BUS_LAUNCHER):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed")
            sys.exit(SKIPPED)
    # A frozen wall clock; the program's timers run on the real monotonic clock.
    env = {"FAKETIME_DONT_FAKE_MONOTONIC": "1", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
    with Session(program, env=env) as s:
        buses = start_buses(s)
        try:
            import pyatspi
            s.start(fake_time=PINNED)
            clock = s.find_window()
            app = find_application(pyatspi, "Orvanta")

            # The face: its name reads the pinned time from the dial.
            faces = in_tree(lambda: [a for a in descendants(pyatspi, app) if a.name.startswith("Orvanta clock face")],
                            "a clock face in the tree")
            check([f.name for f in faces] == [FACE_NAME], f"faces: {[f.name for f in faces]}")

            # The information window of a first start: its "Common" tab, opened through the
            # tab's action as a screen reader's user opens it.
            info = in_tree(lambda: window_named(pyatspi, app, "Information / Settings"),
                           "the information window in the tree")
            tab = in_tree(lambda: descendants(pyatspi, info, pyatspi.ROLE_PAGE_TAB, "Common"), "the Common page tab")[0]
            press(pyatspi, tab)
            in_tree(lambda: tab.getState().contains(pyatspi.STATE_SELECTED), "the Common tab selected after its press")

            def captions_in_view():
                found = {}
                for label in descendants(pyatspi, info, pyatspi.ROLE_LABEL):
                    if label.name in ("Current Time:", "Life in Seconds:", *COMMON_UNITS) \
                            and label.getState().contains(pyatspi.STATE_SHOWING):
                        found[label.name] = label.description
                # The values arrive with the page's first refresh.
                if len(found) == 2 + len(COMMON_UNITS) and "00:00:00" not in found.values():
                    return found
                return None

            values = in_tree(captions_in_view, "the Common captions carrying values")
            s.keep_screenshot("common")
            check("10:30:15" in values["Current Time:"], f"Current Time: {values['Current Time:']!r}")
            seconds = number(values["Life in Seconds:"])
            check(seconds > 0, f"Life in Seconds: {values['Life in Seconds:']!r}")
            for caption, unit in COMMON_UNITS.items():
                # The same stretch of life in another unit (rounded as it is shown).
                shown = number(values[caption])
                check(abs(shown - seconds / unit) <= 1, f"{caption} {values[caption]!r} against {seconds} seconds")

            # A statistic on a tab never opened reads its value too: the heart beats once a
            # second of life.
            hearts = in_tree(lambda: [a for a in descendants(pyatspi, info, pyatspi.ROLE_LABEL, "Heart beats:")
                                      if a.description and "00:00:00" not in a.description], "the Body tab's heart beats")
            check(abs(number(hearts[0].description) - seconds) <= 1,
                  f"Heart beats: {hearts[0].description!r} against {seconds} seconds")

            # About, from the option menu: every link is a link that can be pressed.
            s.choose_menu_entry(clock, "About1")
            about = in_tree(lambda: window_named(pyatspi, app, "About"), "the About window in the tree")
            links = in_tree(lambda: descendants(pyatspi, about, pyatspi.ROLE_LINK), "links in the About window")
            names = sorted(link.name for link in links)
            # The screenshot once the window has faded in (its fade ends at 250 of 255).
            wait_until(lambda: any(opacity(s, w) >= 249 / 255 * FULL_OPACITY for w in s.visible_windows("About")),
                       "the About window faded in", 10)
            s.keep_screenshot("about")
            print(f"face: {faces[0].name!r}\nCommon: {values}\nlinks: {names}")
            check(len(links) == 7, f"links in About: {names}")
            check(any(n.startswith("mailto:") for n in names), f"no mail link among {names}")
            for link in links:
                check(link.name.strip(), "a link without a name")
                actions = link.queryAction()
                check(actions.nActions >= 1, f"link {link.name!r} cannot be pressed")
            labels = [a.name for a in descendants(pyatspi, about, pyatspi.ROLE_LABEL)]
            check(not set(labels) & set(names), f"links also exposed as plain labels: {set(labels) & set(names)}")
        finally:
            stop_all(buses)
    print("3 passed, 0 failed")


if __name__ == "__main__":
    main()
