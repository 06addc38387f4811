"""The shipped German language file retitles the real information window's tabs: the
first tab's caption on the screen changes from "Options" to "Optionen". The French window
is kept as a screenshot for the eye (its Units group must show "Britanniques / américaines" whole)."""
import os
import shutil
import signal

from harness import Session, check, program_from_argv, wait_until, window_colours, write_registry

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
INFO_LEFT, INFO_TOP = 120, 80


def tab_row(s):
    """The pixels of the information window's first row of tabs, once it is painted where it
    was stored (its title is the language's: it is found as the clock's other window)."""
    clock = s.wait_painted()

    def painted_info():
        return next((w for w in s.program_windows() - {clock}
                     if s.geometry(w)[:2] == (INFO_LEFT, INFO_TOP) and window_colours(s.env, w) > 1), None)
    wait_until(painted_info, "the information window painted where it was stored", 20)
    shot = s.screenshot()
    return [shot.pixel(x, y) for x in range(INFO_LEFT, INFO_LEFT + 300) for y in range(INFO_TOP, INFO_TOP + 40)]


def run(s, language_index):
    write_registry(s, {"LanguageI": language_index, "InfoSet": 1, "Top3": INFO_TOP, "Left3": INFO_LEFT,
                       "Top": 500, "Left": 700})
    s.start()
    row = tab_row(s)
    s.keep_screenshot(f"language-{language_index}")
    s.proc.send_signal(signal.SIGTERM)
    s.wait_exit()
    return row


def main():
    program = program_from_argv()
    with Session(program) as s:
        english = run(s, 0)
        check(len(set(english)) > 2, "no tabs drawn where the information window stands")
        shutil.copy(os.path.join(ASSETS, "French.lang"), s.folder)
        shutil.copy(os.path.join(ASSETS, "German.lang"), s.folder)
        german = run(s, 2)  # sorted by name: French 1, German 2
        differing = sum(1 for a, b in zip(english, german) if a != b)
        check(differing > 30, f"the German file left the first tab as it was ({differing} pixels differ)")
        run(s, 1)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
