"""A user's walk through the real program under Xvfb with a tray host: start at a pinned time,
the option menu, a skin switch, zoom, drag, transparency, the information window, a language
switch, Exit, and a restart that brings everything back."""
import os
import subprocess

from harness import Session, check, dword, opacity, program_from_argv, stored_values, wait_until

INFO = "Information / Settings"
OPACITY_30 = 3031741620


def menu_picture(s, win):
    mx, my = s.open_menu(win)
    shot = s.screenshot()
    s.run("xdotool", "key", "Escape")
    s.wait_popups_closed("the option menu to close on Escape")
    return [shot.pixel(mx + dx, my + dy) for dx in range(5, 200, 3) for dy in range(5, 300, 3)
            if mx + dx < s.width and my + dy < s.height]


def differing(a, b):
    return sum(x != y for x, y in zip(a, b))


def main():
    program = program_from_argv()
    build = os.path.dirname(program)
    with Session(program, width=1280, height=1024) as s:
        # The whole program folder: skins and language files next to the program.
        for entry in os.listdir(build):
            if entry.endswith(".lang") or entry in ("Skins",) or entry.lower().startswith(
                    ("mask", "mech_", "glass_", "box_", "points_", "icon", "bell", "defs")):
                src = os.path.join(build, entry)
                dst = os.path.join(s.folder, entry)
                if os.path.isdir(src):
                    subprocess.run(["cp", "-r", src, dst], check=True)
                else:
                    subprocess.run(["cp", src, dst], check=True)
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                 "--width", "64", "--heighttype", "pixel", "--height", "32"],
                                env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            s.start(fake_time="@2024-05-17 15:45:30")
            clock = s.wait_painted()
            info = s.wait_painted(INFO)  # open at the first start
            s.keep_screenshot("start")
            _, _, w0, h0 = s.geometry(clock)
            english_menu = menu_picture(s, clock)

            # Skin "Lantern" (Default, Lantern, Orrery, Slate, Random): a 300 x 200 outline.
            s.choose_menu_entry(clock, "Skin1", "Lantern")
            wait_until(lambda: s.geometry(clock)[2:] == (300, 200),
                       lambda: f"Lantern's 300x200 window: it is {s.geometry(clock)[2:]}")

            # Zoom 200 %.
            s.choose_menu_entry(clock, "Zoom1", "N2001")
            wait_until(lambda: s.geometry(clock)[2:] == (600, 400),
                       lambda: f"a 600x400 window at 200%: it is {s.geometry(clock)[2:]}")

            # Drag by the face: the window follows the pointer's delta.
            x, y, w, h = s.geometry(clock)
            s.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "mousedown", "1",
                  "mousemove", str(x + w // 2 + 150), str(y + h // 2 + 120), "mouseup", "1")
            wait_until(lambda: s.geometry(clock)[:2] == (x + 150, y + 120),
                       lambda: f"the drag to move the clock by 150,120: from {x},{y} to {s.geometry(clock)[:2]}")

            # 30 % see-through.
            s.choose_menu_entry(clock, "ransparency1", "N301")
            wait_until(lambda: opacity(s, clock) == OPACITY_30, lambda: f"opacity after 30%: {opacity(s, clock)}", 5)

            # The language list in the information window: "Deutsch" is the second file. The
            # stay-on-top clock is moved off it first, as a user would: to the right, high
            # enough that its menu still opens downwards (the pictures compare the menu).
            s.run("xdotool", "windowmove", clock, "640", "40")
            wait_until(lambda: s.geometry(clock)[:2] == (640, 40), "the clock moved off the information window")
            ix, iy, _, _ = s.geometry(info)
            s.run("xdotool", "mousemove", str(ix + 130), str(iy + 436), "click", "1")
            wait_until(s.popup_windows, "the language list to open")
            s.run("xdotool", "key", "--delay", "80", "Down", "Down", "Return")
            s.wait_popups_closed("the language list to close")

            def retitled():
                now = menu_picture(s, clock)
                return now if differing(english_menu, now) > 50 else None
            german_menu = wait_until(retitled, "the menu retitled by the language switch (more than 50 points changed)")
            s.keep_screenshot("german")
            changed = differing(english_menu, german_menu)

            # The information window closes from the menu entry.
            s.choose_menu_entry(clock, "IS1")
            wait_until(lambda: not s.visible_windows(INFO), "the information window to close from its entry")

            x, y, w, h = s.geometry(clock)
            s.choose_menu_entry(clock, "Exit1")
            check(s.wait_exit() == 0, "exit status")
            values = stored_values(s)
            for name, want in (("Skin", '"Lantern"'), ("Zoom", dword(4)), ("Transparency", dword(3)),
                               ("Language", '"Deutsch"'), ("InfoSet", dword(0)),
                               ("Left", dword(x)), ("Top", dword(y))):
                check(values.get(name) == want, f"stored {name} = {values.get(name)}, want {want}")

            # Restarted, everything is back (the pointer away from the face, which would make
            # the "Auto" clock opaque).
            s.run("xdotool", "mousemove", "5", str(s.height - 5))
            s.start()
            clock = s.wait_painted()
            check(s.geometry(clock) == (x, y, 600, 400), f"restored at {s.geometry(clock)}")
            check(opacity(s, clock) == OPACITY_30, "transparency not restored")
            check(differing(german_menu, menu_picture(s, clock)) < changed // 4, "the language did not come back")
            # The information window would have come right after the first frame.
            check(not s.visible_windows(INFO), "information window came back")
            s.keep_screenshot("restored")
            s.choose_menu_entry(clock, "Exit1")
            check(s.wait_exit() == 0, "second exit status")
        finally:
            tray.terminate()
            tray.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
