"""The X server going away (a logout that just ends it) loses nothing: a change made a
second before is in the store at the next start, and the lock and socket are gone."""
import glob
import os
import time

from harness import Session, check, program_from_argv, wait_until


def main():
    program = program_from_argv()
    with Session(program) as s:
        reg = os.path.join(s.env["XDG_CONFIG_HOME"], "Quenlis", "Orvanta.reg")
        runtime = s.env["XDG_RUNTIME_DIR"]
        s.start()
        win = s.wait_painted()
        # Moved by the user; the timed save would come two seconds later.
        s.run("xdotool", "windowmove", win, "433", "211")
        wait_until(lambda: s.geometry(win)[:2] == (433, 211), "the move to 433,211")
        # A second for the clock to take the move in, well before its timed save: the server
        # ends in between.
        time.sleep(1.0)
        s.xvfb.terminate()
        s.xvfb.wait()
        status = s.wait_exit()
        output = s.proc.stdout.read().decode(errors="replace")
        check(status != 0 or "X11" in output, f"the clock did not see the display go: {status} {output}")
        check(os.path.exists(reg), "nothing stored when the X server ended")
        text = open(reg, encoding="utf-8").read()
        check('"Left"=dword:000001b1' in text and '"Top"=dword:000000d3' in text,
              "the last move was lost:\n" + text)
        left = [p for p in glob.glob(os.path.join(runtime, "*")) + glob.glob(reg + ".lock")]
        check(not left, f"lock or socket left behind: {left}")

        # The next start on a new server stands where the clock was left.
        s.__enter__()
        s.start()
        win = s.wait_painted()
        x, y, _, _ = s.geometry(win)
        check((x, y) == (433, 211), f"the next start put the clock at {x},{y}")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
