"""The clock among the other programs of a desktop: under openbox it has no task-bar or pager
entry and stays on every workspace (its information window is a normal window); --help and
--version answer without a display; a second start brings the running clock back to view and
ends; a skin in the user's own data folder is listed and used; a 2x screen gets a face drawn
at its device pixels."""
import os
import subprocess

from desktop_support import (click, find_managed, gadget_hints, mapped, net_wm, start_openbox, start_tray, stop,
                             tray_icon)
from harness import Session, check, program_from_argv, round_mask, wait_until, write_bmp24, write_registry


def command_line(program):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    cases = [
        (["--version"], 0, "Orvanta "),
        (["-v"], 0, "Orvanta "),
        (["--help"], 0, "Usage:"),
        (["--no-such-option"], 2, "Usage:"),
        (["stray"], 2, "Usage:"),
    ]
    for args, status, text in cases:
        r = subprocess.run([program] + args, env=env, capture_output=True, text=True, timeout=30)
        check(r.returncode == status, f"{args}: status {r.returncode}, wanted {status}: {r.stderr}")
        check(text in r.stdout + r.stderr, f"{args}: {text!r} not in {r.stdout + r.stderr!r}")
    check("--help" in subprocess.run([program, "-h"], env=env, capture_output=True, text=True, timeout=30).stdout,
          "usage does not name --help")


def workspaces_taskbar_and_second_start(program):
    with Session(program) as s:
        wm = start_openbox(s)
        tray = start_tray(s)
        try:
            s.start()
            clock = find_managed(s, wm, "Orvanta")
            info = find_managed(s, wm, "Information / Settings")
            wait_until(lambda: gadget_hints(s, clock), "the gadget hints on the clock")
            info_props = net_wm(s, info)
            check("SKIP_TASKBAR" not in info_props and "4294967295" not in info_props,
                  f"the information window is not a normal window: {info_props}")

            # Another workspace: the clock stays, the information window stays behind.
            s.run("xdotool", "set_desktop", "1")
            wait_until(lambda: not mapped(s, info), "the information window to stay on workspace 1")
            check(mapped(s, clock), "the clock left with workspace 1")
            s.run("xdotool", "set_desktop", "0")

            # Hidden through the tray, a second start brings it back and ends at once.
            icon = tray_icon(s)
            click(s, icon, 1)
            wait_until(lambda: not mapped(s, clock), "the clock to hide")
            second = subprocess.run([s.program], env=s.env, capture_output=True, text=True, timeout=60)
            check(second.returncode == 0, f"second start: status {second.returncode}: {second.stdout}{second.stderr}")
            wait_until(lambda: mapped(s, clock), "the clock to come back")
            check(s.proc.poll() is None, "the first clock ended")
            wait_until(lambda: gadget_hints(s, clock), "the gadget hints after hiding and showing")
            ids = s.run("xdotool", "search", "--onlyvisible", "--name", "^Orvanta$", check=False).split()
            check(ids == [clock], f"clock windows after the second start: {ids}")
        finally:
            stop(tray)
            stop(wm)


def user_skin(program):
    with Session(program) as s:
        folder = os.path.join(s.env["XDG_DATA_HOME"], "orvanta", "Skins", "Mine")
        os.makedirs(folder)
        write_bmp24(os.path.join(folder, "Mask.bmp"), 180, 180, round_mask(180))
        write_registry(s, {"InfoSet": 0, "Main25": 0, "Skin": "Mine"})
        s.start()
        clock = s.find_window("Orvanta")
        wait_until(lambda: s.geometry(clock)[2:] == (180, 180), "the user's skin applied (a 180 x 180 window)")


def hidpi_face(program):
    """At QT_SCALE_FACTOR=2 the 265-pixel Default skin fills 530 device pixels, drawn at that
    resolution: hands, marks and texts split 2 x 2 blocks that a doubled face keeps whole."""
    with Session(program, files={"Mask.bmp": lambda p: write_bmp24(p, 265, 265, round_mask(265))},
                 env={"QT_SCALE_FACTOR": "2"}) as s:
        write_registry(s, {"InfoSet": 0, "Main25": 0, "Marks": 5, "Left": 10, "Top": 10})
        s.start()
        clock = s.wait_painted()
        wait_until(lambda: s.geometry(clock)[2:] == (530, 530), "the 2x window")
        x0, y0, w, h = s.geometry(clock)

        def split_blocks():
            shot = s.screenshot()
            split = 0
            for by in range(y0 + 40, y0 + h - 40, 2):
                for bx in range(x0 + 40, x0 + w - 40, 2):
                    a, b, c, d = (shot.pixel(bx, by), shot.pixel(bx + 1, by), shot.pixel(bx, by + 1),
                                  shot.pixel(bx + 1, by + 1))
                    split += not (a == b == c == d)
            return split
        wait_until(lambda: split_blocks() > 200,
                   lambda: f"a face drawn at device pixels (only {split_blocks()} split 2 x 2 blocks: pixel-doubled)")


def main():
    program = program_from_argv()
    command_line(program)
    workspaces_taskbar_and_second_start(program)
    user_skin(program)
    hidpi_face(program)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
