"""Settings survive a restart and a kill: the real program reads its .reg file at start,
writes it at "Exit", and a killed program leaves the file as it was."""
import os
import signal
import time

from harness import Session, check, program_from_argv

HEADER = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quenlis\\Orvanta]\n"


def dword(v):
    return "dword:%08x" % (v & 0xFFFFFFFF)


def read_values(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        text = f.read()
    check(text.startswith(HEADER), "the file lost its header:\n" + text[:200])
    for line in text[len(HEADER):].splitlines():
        name, _, value = line.partition("=")
        values[name.strip('"')] = value
    return values


def exit_through_menu(s, win):
    s.open_menu(win)
    s.run("xdotool", "key", "Up", "Return")
    check(s.wait_exit() == 0, "exit status")


def main():
    program = program_from_argv()
    with Session(program) as s:
        reg = os.path.join(s.env["XDG_CONFIG_HOME"], "Quenlis", "Orvanta.reg")
        os.makedirs(os.path.dirname(reg))
        with open(reg, "w", encoding="utf-8") as f:
            f.write(HEADER + '"Top"=%s\n"Left"=%s\n"Marks"=%s\n"Main17"=%s\n"Main13"=%s\n' % (
                dword(200), dword(300), dword(2), dword(1), dword(1)))

        s.start()
        win = s.find_window()
        time.sleep(1.0)
        x, y, _, _ = s.geometry(win)
        check((x, y) == (300, 200), f"stored position not restored: {x},{y}")

        s.run("xdotool", "windowmove", win, "520", "110")
        time.sleep(0.8)
        exit_through_menu(s, win)
        values = read_values(reg)
        check(values.get("Left") == dword(520) and values.get("Top") == dword(110),
              f"position not saved: {values.get('Left')} {values.get('Top')}")
        check(values.get("Marks") == dword(2), "marks not kept")
        check(values.get("Main17") == dword(1) and values.get("Main13") == dword(1), "toggles not kept")
        check(values.get("Skin") == '"Default"', f"skin {values.get('Skin')}")

        # Restarted, the clock stands where it was left; killed, it leaves the file intact.
        before = open(reg, "rb").read()
        s.start()
        win = s.find_window()
        time.sleep(1.0)
        x, y, _, _ = s.geometry(win)
        check((x, y) == (520, 110), f"restart put the clock at {x},{y}")
        s.proc.send_signal(signal.SIGKILL)
        s.proc.wait()
        check(open(reg, "rb").read() == before, "a killed clock changed its settings file")
        read_values(reg)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
