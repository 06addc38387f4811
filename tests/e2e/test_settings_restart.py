"""Settings survive a restart and a kill: the real program reads its .reg file at start,
writes it at "Exit", and a killed program leaves the file as it was."""
import os
import signal

from harness import REG_HEADER, Session, check, dword, program_from_argv, registry_path, stored_values, wait_until


def exit_through_menu(s, win):
    s.choose_menu_entry(win, "Exit1")
    check(s.wait_exit() == 0, "exit status")


def main():
    program = program_from_argv()
    with Session(program) as s:
        reg = registry_path(s)
        os.makedirs(os.path.dirname(reg))
        with open(reg, "w", encoding="utf-8") as f:
            f.write(REG_HEADER + '"Top"=%s\n"Left"=%s\n"Marks"=%s\n"Main17"=%s\n"Main13"=%s\n' % (
                dword(200), dword(300), dword(2), dword(1), dword(1)))

        s.start()
        win = s.wait_painted()
        x, y, _, _ = s.geometry(win)
        check((x, y) == (300, 200), f"stored position not restored: {x},{y}")

        s.run("xdotool", "windowmove", win, "520", "110")
        wait_until(lambda: s.geometry(win)[:2] == (520, 110), "the move to 520,110")
        exit_through_menu(s, win)
        values = stored_values(s)
        check(values.get("Left") == dword(520) and values.get("Top") == dword(110),
              f"position not saved: {values.get('Left')} {values.get('Top')}")
        check(values.get("Marks") == dword(2), "marks not kept")
        check(values.get("Main17") == dword(1) and values.get("Main13") == dword(1), "toggles not kept")
        check(values.get("Skin") == '"Default"', f"skin {values.get('Skin')}")

        # Restarted, the clock stands where it was left; killed, it leaves the file intact.
        before = open(reg, "rb").read()
        s.start()
        win = s.wait_painted()
        x, y, _, _ = s.geometry(win)
        check((x, y) == (520, 110), f"restart put the clock at {x},{y}")
        s.proc.send_signal(signal.SIGKILL)
        s.proc.wait()
        check(open(reg, "rb").read() == before, "a killed clock changed its settings file")
        stored_values(s)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
