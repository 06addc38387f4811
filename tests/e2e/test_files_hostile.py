"""Hostile files and a full disk, as a skin or language author or a user with a full disk would
bring them, tried on the real program under Xvfb. Every row starts the program and needs a
clock on the screen within a few seconds, peak memory below 100 MB, the designed fallback on
screen, and the user's files kept as they must be. Prints each row's time to a painted clock
and its peak memory (VmHWM)."""
import glob
import os
import shutil
import stat
import struct
import subprocess
import time

from harness import REG_HEADER, Session, check, dword, program_from_argv, round_mask, wait_exit_with_peak, \
    wait_until, write_bmp24

FAULTS = os.environ.get("ORVANTA_TEST_FAULTS", "")
MB = 1024 * 1024
# Generous for a loaded machine; the figure printed is the real one.
DEADLINE = 20
PEAK_LIMIT_MB = 100
TRAP_FIFO = "trap.fifo"


def store_text(values, extra=""):
    lines = []
    for name, value in values.items():
        lines.append('"%s"=%s' % (name, dword(value) if isinstance(value, int) else '"%s"' % value))
    return (REG_HEADER + "\n".join(lines) + "\n" + extra).encode("utf-8")


def sparse(path, size, head=b""):
    with open(path, "wb") as f:
        f.write(head)
        f.truncate(size)


def bmp_header(width, height):
    stride = (width * 3 + 3) & ~3
    return (struct.pack("<2sIHHI", b"BM", 54 + stride * height, 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 2835, 2835, 0, 0))


def solid_bmp(path, width, height):
    write_bmp24(path, width, height, lambda x, y: (0, 0, 0))


class Row:
    """One case: `setup(ctx)` makes the files; `running(ctx)` and `after(ctx)` check the program
    while it runs and after its Exit. `wait_for` names the window that must appear."""

    def __init__(self, name, setup, running=None, after=None, env=None, wrapper=(), wait_for="Orvanta",
                 exit_status=0, during=None):
        self.name, self.setup, self.running, self.after = name, setup, running, after
        self.env, self.wrapper, self.wait_for, self.exit_status = env or {}, wrapper, wait_for, exit_status
        self.during = during


class Context:
    def __init__(self, session):
        self.s = session
        self.prog = session.folder
        self.config = session.env["XDG_CONFIG_HOME"]
        self.store = os.path.join(self.config, "Quenlis", "Orvanta.reg")
        self.autostart = os.path.join(self.config, "autostart", "Orvanta.desktop")
        self.kept = {}
        self.window = None

    def path(self, *parts):
        return os.path.join(self.prog, *parts)

    def write_store(self, data, mode=None):
        os.makedirs(os.path.dirname(self.store), exist_ok=True)
        with open(self.store, "wb") as f:
            f.write(data)
        if mode is not None:
            os.chmod(self.store, mode)

    def keep(self, path):
        """Remembers a file's bytes, to be found unchanged after the run."""
        with open(path, "rb") as f:
            self.kept[path] = f.read()

    def fifo(self, *parts):
        path = self.path(*parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.mkfifo(path)
        return path

    def zero_link(self, *parts):
        path = self.path(*parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        os.symlink("/dev/zero", path)
        return path

    def round_skin(self, *folder):
        os.makedirs(self.path(*folder), exist_ok=True)
        write_bmp24(self.path(*folder, "Mask.bmp"), 200, 200, round_mask(200))

    def aside(self):
        return sorted(glob.glob(self.store + ".bad-*"))

    def leftovers(self, folder):
        """Files in `folder` that no save should have left there (temporary files)."""
        return [n for n in os.listdir(folder) if ".tmp" in n or n.startswith(".")]


def visible_window(s, name):
    return next(iter(s.visible_windows(name)), None)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def exit_through_menu(s, win):
    s.run("xdotool", "windowraise", win, check=False)
    s.choose_menu_entry(win, "Exit1")


def open_dialog(s, ctx, title, keys):
    """Opens a settings-file dialog with its shortcut; returns once it has the keyboard."""
    s.run("xdotool", "windowfocus", "--sync", ctx.window, check=False)
    s.run("xdotool", "key", keys)
    dialog = wait_until(lambda: visible_window(s, title), f"the {title} dialog", DEADLINE)
    s.wait_focus(dialog, f"the keyboard's focus in the {title} dialog", DEADLINE)
    return dialog


def file_dialog(s, ctx, title, keys, path):
    """Opens a settings-file dialog with its shortcut, names `path` in it and confirms;
    returns how long the clock took to close the dialog."""
    open_dialog(s, ctx, title, keys)
    s.run("xdotool", "key", "ctrl+a")
    s.run("xdotool", "type", "--delay", "5", path)
    s.run("xdotool", "key", "Return")
    t0 = time.monotonic()
    wait_until(lambda: not visible_window(s, title), f"the {title} dialog to close on {path}", DEADLINE, interval=0.05)
    return time.monotonic() - t0


def stored(ctx):
    with open(ctx.store, "rb") as f:
        return f.read().decode("utf-8")


# --- the rows --------------------------------------------------------------------------------

def full_disk_setup(ctx):
    ctx.write_store(store_text({"Top": 200, "Left": 300, "Zoom": 2, "Marks": 2}))
    ctx.keep(ctx.store)
    os.makedirs(os.path.dirname(ctx.autostart))
    with open(ctx.autostart, "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Orvanta\nExec=/old/place/orvanta\n")
    ctx.keep(ctx.autostart)
    with open(ctx.path("old.orv"), "w") as f:
        f.write("[Notes]\nkeep=this\n[MainRB]\nrb7=1\n")
    ctx.keep(ctx.path("old.orv"))


def save_over_old_orv(ctx):
    """Save Settings... over an .orv file of the user's, confirming the overwrite."""
    s = ctx.s
    open_dialog(s, ctx, "Save As", "ctrl+s")
    # The file name field holds "Untitled": the typed name replaces it.
    s.run("xdotool", "key", "ctrl+a")
    s.run("xdotool", "type", "--delay", "5", ctx.path("old.orv"))
    s.run("xdotool", "key", "Return")
    # The question whether to replace it comes in a second window of the same name.
    wait_until(lambda: len(s.visible_windows("Save As")) >= 2, "the question before replacing the file", DEADLINE)
    s.run("xdotool", "key", "y")
    wait_until(lambda: not s.visible_windows("Save As"), "the save dialog to close", DEADLINE)
    # The full disk is told in a box of the clock's own name, beside the clock window.
    box = wait_until(lambda: [w for w in s.visible_windows("Orvanta") if w != ctx.window],
                     "the box telling the failed save", DEADLINE)
    s.run("xdotool", "windowfocus", "--sync", box[0], check=False)
    s.run("xdotool", "key", "Return")
    wait_until(lambda: len(s.visible_windows("Orvanta")) <= 1, "the box telling the failed save to close", DEADLINE)


def full_disk_after(ctx):
    check(not ctx.leftovers(os.path.dirname(ctx.store)), "a temporary file was left beside the store")
    check(not ctx.leftovers(os.path.dirname(ctx.autostart)), "a temporary file was left beside the entry")
    check(not ctx.leftovers(ctx.prog), "a temporary file was left beside the .orv file")


def at_stored_position(ctx):
    x, y, _, _ = ctx.s.geometry(ctx.window)
    check((x, y) == (300, 200), f"the stored position was not applied: {x},{y}")


def skin_with_big_frame(ctx):
    # A frame within every cap but far beyond what this run's memory allows whole: decoded
    # row by row at the face's size, it costs a fraction of that.
    write_bmp24(ctx.path("Mask.bmp"), 200, 200, round_mask(200))
    with open(ctx.path("Defs.ini"), "w") as f:
        f.write("[Main]\nDate=1\n")
    sparse(ctx.path("mech_0000.bmp"), 54 + 5600 * 3 * 5600, bmp_header(5600, 5600))
    ctx.write_store(store_text({"Top": 200, "Left": 300, "Zoom": 4, "rb3": 1}))


def big_frame_after(ctx):
    check('"Zoom"=dword:00000004' in stored(ctx) and '"Skin"="Default"' in stored(ctx),
          "the skin's settings were not kept")


def skin_beyond_memory(ctx):
    # A mask the screen takes, larger than any allocation this run allows.
    os.makedirs(ctx.path("Skins", "Huge"))
    solid_bmp(ctx.path("Skins", "Huge", "Mask.bmp"), 1000, 700)
    ctx.write_store(store_text({"Top": 200, "Left": 300, "Skin": "Huge"}))


def told_default_skin(ctx):
    # The clock and, beside it, a box of the same name with the words.
    def clock_and_box():
        found = ctx.s.visible_windows("Orvanta")
        return found if len(found) >= 2 else None
    windows = wait_until(clock_and_box, "the user told why the skin gave way", DEADLINE)
    faces = [w for w in windows if ctx.s.geometry(w)[2:] == (265, 265)]
    check(len(faces) == 1, f"not the Default skin's face: {[ctx.s.geometry(w) for w in windows]}")
    ctx.window = faces[0]


def default_skin_stored(ctx):
    check('"Skin"="Default"' in stored(ctx), "the skin that does not fit is stored again")


def link_to_other_file(ctx):
    other = os.path.join(ctx.s.tmp, "passwd")
    with open(other, "w") as f:
        f.write("root:x:0:0:root:/root:/bin/bash\n")
    os.makedirs(os.path.dirname(ctx.store))
    os.symlink(other, ctx.store)
    ctx.keep(other)


def link_moved_aside(ctx):
    aside = ctx.aside()
    check(len(aside) == 1 and os.path.islink(aside[0]), f"the link was not moved aside: {aside}")
    check(os.path.isfile(ctx.store) and not os.path.islink(ctx.store), "no new store in the link's place")
    check('"Skin"="Default"' in stored(ctx), "the new store lacks the settings")


def write_only(ctx):
    ctx.write_store(store_text({"Top": 200, "Left": 300}))
    ctx.keep(ctx.store)
    os.chmod(ctx.store, 0o200)


def write_only_after(ctx):
    check(stat.S_IMODE(os.stat(ctx.store).st_mode) == 0o200, "the store's permissions changed")
    check(not ctx.aside(), "a store we may not read was moved or copied")


def damaged_line(ctx):
    ctx.write_store(store_text({"Top": 200, "Left": 300, "Marks": 2}, '"Zoom"=dword:zzzzzzzz\n'))
    with open(ctx.store, "rb") as f:
        ctx.original = f.read()


def damaged_line_after(ctx):
    aside = ctx.aside()
    check(len(aside) == 1, f"no copy of the damaged store: {aside}")
    with open(aside[0], "rb") as f:
        check(f.read() == ctx.original, "the copy differs from the damaged store")
    check('"Marks"=dword:00000002' in stored(ctx), "a good value of the damaged store was lost")


def store_replaced(kind):
    def after(ctx):
        aside = ctx.aside()
        check(len(aside) == 1, f"the unreadable store was not moved aside: {aside}")
        check(kind(aside[0]), f"what was moved aside is not the store: {aside[0]}")
        check(os.path.isfile(ctx.store) and '"Skin"="Default"' in stored(ctx), "no new store written")
    return after


def fallback_face(ctx):
    _, _, w, h = ctx.s.geometry(ctx.window)
    check((w, h) == (265, 265), f"not the fallback face: {w} x {h}")


def round_face(ctx):
    _, _, w, h = ctx.s.geometry(ctx.window)
    check((w, h) == (200, 200), f"the skin's own mask was not used: {w} x {h}")


def on_screen(ctx):
    x, y, w, h = ctx.s.geometry(ctx.window)
    check(0 <= x and 0 <= y and x + w <= ctx.s.width and y + h <= ctx.s.height, f"clock off screen: {x},{y}")


def html_language(ctx):
    os.mkfifo(ctx.path(TRAP_FIFO))
    nested = "<table><tr><td>" * 50 + "deep" + "</td></tr></table>" * 50
    img = '<img src="file://%s">' % ctx.path(TRAP_FIFO)
    with open(ctx.path("a.lang"), "w", encoding="utf-8") as f:
        f.write(f"[Main]\nLanguage=<b>Markup</b>\nlb43={nested}\nbbtn1={img}\n[Page2]\nl1={img}\n")
    ctx.write_store(store_text({"LanguageI": 1}))


def stays_idle(ctx):
    # The information window comes right after the clock's first frame.
    wait_until(lambda: visible_window(ctx.s, "Information / Settings"), "the information window", DEADLINE)
    before = cpu_seconds(ctx.s.proc.pid)
    # What is checked: how busy the clock is over a stretch of time.
    time.sleep(2.0)
    used = cpu_seconds(ctx.s.proc.pid) - before
    check(used < 1.0, f"the clock is busy with the language's texts: {used:.2f} s CPU in 2 s")


def non_utf8_skin(ctx):
    folder = os.path.join(os.fsencode(ctx.prog), b"Skins", b"Sk\xe9n")
    os.makedirs(folder)
    write_bmp24(os.path.join(os.fsdecode(folder), "Mask.bmp"), 120, 70, lambda x, y: (0, 0, 0))
    ctx.write_store(store_text({"Skin": "Sk\u00e9n"}))


def non_utf8_running(ctx):
    _, _, w, h = ctx.s.geometry(ctx.window)
    check((w, h) == (120, 70), f"the skin in the folder that is not UTF-8 was not used: {w} x {h}")


def non_utf8_after(ctx):
    check('"Skin"="Sk\u00e9n"' in stored(ctx), "the skin's name was not stored back")


def open_settings(kind):
    """The open dialog with an .orv file that is no settings file: it closes at once and the
    defaults of an unreadable file apply (rb2)."""
    def setup(ctx):
        kind(ctx.path("mine.orv"))

    def during(ctx):
        ctx.dialog_seconds = file_dialog(ctx.s, ctx, "Open", "ctrl+o", ctx.path("mine.orv"))

    def after(ctx):
        check('"rb2"=dword:00000001' in stored(ctx), "the defaults of an unreadable file were not applied")
    return setup, during, after


def rows():
    def fifo_at(*parts):
        return lambda ctx: (ctx.round_skin(*parts[:-1]) if parts[-1] != "Mask.bmp" else None, ctx.fifo(*parts))

    def zero_at(*parts):
        return lambda ctx: (ctx.round_skin(*parts[:-1]) if parts[-1] != "Mask.bmp" else None, ctx.zero_link(*parts))

    def with_skin_icon(make):
        def setup(ctx):
            ctx.round_skin("Skins", "Odd")
            make(ctx.path("Skins", "Odd", "Icon.ico"))
        return setup

    out = []
    if FAULTS:
        out.append(Row("full disk: saving an .orv and Exit keep the old files", full_disk_setup,
                       running=at_stored_position, during=save_over_old_orv, after=full_disk_after,
                       env={"LD_PRELOAD": FAULTS, "ORVANTA_FAULT_FULL_DISK": "1"}))
        out.append(Row("a 5600 x 5600 frame within 64 MB allocations", skin_with_big_frame, after=big_frame_after,
                       env={"LD_PRELOAD": FAULTS, "ORVANTA_FAULT_MAX_ALLOC": str(64 * MB)}))
        out.append(Row("out of memory loading a skin: the Default skin, and the user is told", skin_beyond_memory,
                       running=told_default_skin, after=default_skin_stored,
                       env={"LD_PRELOAD": FAULTS, "ORVANTA_FAULT_MAX_ALLOC": str(2 * MB)}))
    # Root reads every file; without these two capabilities it meets the permissions a user does.
    as_user = ("setpriv", "--bounding-set", "-dac_override,-dac_read_search") if os.geteuid() == 0 else ()
    out += [
        Row("store is a link to a file that is no store", link_to_other_file, after=link_moved_aside),
        Row("write-only store", write_only, after=write_only_after, wrapper=as_user),
        Row("one damaged line in the store", damaged_line, running=at_stored_position, after=damaged_line_after),
        Row("store is a FIFO", lambda ctx: (os.makedirs(os.path.dirname(ctx.store)), os.mkfifo(ctx.store)),
            after=store_replaced(lambda p: stat.S_ISFIFO(os.lstat(p).st_mode))),
        Row("store is a link to /dev/zero",
            lambda ctx: (os.makedirs(os.path.dirname(ctx.store)), os.symlink("/dev/zero", ctx.store)),
            after=store_replaced(os.path.islink)),
        Row("500 MB store", lambda ctx: (os.makedirs(os.path.dirname(ctx.store)), sparse(ctx.store, 500 * MB)),
            after=store_replaced(lambda p: os.path.getsize(p) == 500 * MB)),
        Row("Mask.bmp is a FIFO", fifo_at("Mask.bmp"), running=fallback_face),
        Row("Mask.bmp links to /dev/zero", zero_at("Mask.bmp"), running=fallback_face),
        Row("a frame is a FIFO", fifo_at("mech_0000.bmp"), running=round_face),
        Row("a frame links to /dev/zero", zero_at("glass_0000.jpg"), running=round_face),
        Row("Defs.ini is a FIFO", fifo_at("Defs.ini"), running=round_face),
        Row("Defs.ini links to /dev/zero", zero_at("Defs.ini"), running=round_face),
        Row("600 MB Defs.ini", lambda ctx: (ctx.round_skin(), sparse(ctx.path("Defs.ini"), 600 * MB)),
            running=round_face),
        Row("Icon.ico is a FIFO", with_skin_icon(os.mkfifo)),
        Row("Icon.ico links to /dev/zero", with_skin_icon(lambda p: os.symlink("/dev/zero", p))),
        Row("a .lang is a FIFO, one links to /dev/zero, one is 300 MB",
            lambda ctx: (ctx.fifo("a.lang"), ctx.zero_link("b.lang"), sparse(ctx.path("c.lang"), 300 * MB))),
        Row("a .lang value holding HTML", html_language, running=stays_idle),
        Row('"Top"=dword:7fffffff', lambda ctx: ctx.write_store(store_text({"Top": 0x7FFFFFFF, "Left": 0x7FFFFFFF})),
            running=on_screen),
        Row("Defs.ini dial rectangle of 2147483647",
            lambda ctx: (ctx.round_skin(), open(ctx.path("Defs.ini"), "w").write(
                "[Main]\nLeft=2147483647\nTop=2147483647\nRight=2147483647\nBottom=2147483647\n")),
            running=round_face),
        Row("a 1 x 1 mask", lambda ctx: solid_bmp(ctx.path("Mask.bmp"), 1, 1), running=fallback_face),
        Row("a 16384 x 2048 mask",
            lambda ctx: sparse(ctx.path("Mask.bmp"), 54 + 16384 * 3 * 2048, bmp_header(16384, 2048)),
            running=fallback_face),
        Row("a skin folder whose name is not UTF-8", non_utf8_skin, running=non_utf8_running, after=non_utf8_after),
    ]
    for label, make in (("a FIFO", os.mkfifo), ("a link to /dev/zero", lambda p: os.symlink("/dev/zero", p)),
                        ("600 MB", lambda p: sparse(p, 600 * MB))):
        setup, during, after = open_settings(make)
        out.append(Row(f"opening an .orv that is {label}", setup, during=during, after=after))
    return out


def reset(ctx):
    for name in os.listdir(ctx.prog):
        if name != "orvanta":
            path = os.path.join(ctx.prog, name)
            shutil.rmtree(path) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)
    shutil.rmtree(ctx.config, ignore_errors=True)
    os.makedirs(ctx.config, mode=0o700)
    ctx.kept = {}


def run_row(s, ctx, row):
    reset(ctx)
    row.setup(ctx)
    env = dict(s.env)
    env.update(row.env)
    t0 = time.monotonic()
    # Run from the session's own folder: a file name gone wrong in a dialog lands there.
    s.proc = subprocess.Popen(list(row.wrapper) + [s.program], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, cwd=s.tmp)
    # Timed as the README's figures are: until the window holds more than one colour.
    ctx.window = s.wait_painted(row.wait_for, DEADLINE, interval=0.02)
    seconds = time.monotonic() - t0
    if row.running:
        row.running(ctx)
    if row.during:
        row.during(ctx)
    if row.exit_status == 0:
        exit_through_menu(s, ctx.window)
    status, peak = wait_exit_with_peak(s.proc, DEADLINE)
    check(status == row.exit_status, f"exit status {status}, expected {row.exit_status}")
    check(peak < PEAK_LIMIT_MB, f"peak memory {peak:.1f} MB")
    for path, data in ctx.kept.items():
        with open(path, "rb") as f:
            check(f.read() == data, f"{path} changed")
    if row.after:
        row.after(ctx)
    extra = f", dialog closed in {ctx.dialog_seconds:.2f} s" if hasattr(ctx, "dialog_seconds") else ""
    return seconds, peak, extra


def main():
    program = program_from_argv()
    failures = []
    results = []
    with Session(program) as s:
        ctx = Context(s)
        # ORVANTA_E2E_ROWS=<text> runs only the rows whose name holds the text.
        only = os.environ.get("ORVANTA_E2E_ROWS", "")
        for row in (r for r in rows() if only in r.name):
            if hasattr(ctx, "dialog_seconds"):
                del ctx.dialog_seconds
            try:
                try:
                    seconds, peak, extra = run_row(s, ctx, row)
                except AssertionError as e:
                    # Other programs on a shared machine start and stop X servers of their own;
                    # a connection refused by the display is theirs, not the row's: once more.
                    if "could not connect to display" not in str(e):
                        raise
                    print(f"again {row.name}: {e}", flush=True)
                    if s.proc and s.proc.poll() is None:
                        s.proc.kill()
                        s.proc.wait()
                    seconds, peak, extra = run_row(s, ctx, row)
                results.append((row.name, seconds, peak))
                print(f"ok   {row.name}: clock after {seconds:.2f} s, peak {peak:.1f} MB{extra}", flush=True)
            except AssertionError as e:
                s.keep_screenshot(row.name.replace(" ", "_").replace("/", "_")[:40])
                failures.append(f"{row.name}: {e}")
                print(f"FAIL {row.name}: {e}", flush=True)
            finally:
                if s.proc and s.proc.poll() is None:
                    s.proc.kill()
                    s.proc.wait()
                # Leave nothing that blocks the next row's clean-up (a FIFO kept open, a mode).
                if os.path.exists(ctx.store) and not os.path.islink(ctx.store):
                    os.chmod(ctx.store, 0o600)
    if results:
        print("slowest start %.2f s, largest peak %.1f MB" % (max(r[1] for r in results), max(r[2] for r in results)))
    if not FAULTS:
        print("ORVANTA_TEST_FAULTS not set: the full-disk and out-of-memory rows were left out")
    if failures:
        raise AssertionError("\n".join(failures))
    print(f"{len(results)} passed, 0 failed")


if __name__ == "__main__":
    main()
