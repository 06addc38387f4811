"""No lock can hang the start or be faked. A FIFO or a folder at the settings lock's path or at
the single-instance lock's path: the clock comes up at once, says in true words what lies
there, and stores its settings. A lock and a listening socket planted by another user in a
folder of theirs (the runtime folder, or the temporary folder when there is no runtime folder)
are never used: the clock comes up, and the planted socket hears nothing."""
import fcntl
import os
import pwd
import shutil
import signal
import socket
import subprocess
import threading

from harness import CLOCK_ONLY, Session, check, dword, program_from_argv, round_mask, stored_values, wait_until, \
    write_bmp24, write_registry

SIZE = 200
# A start that hangs shows no window at all; a start that is fooled ends without one.
WINDOW_TIMEOUT = 20


def output_of(s):
    return s.proc.stdout.read().decode(errors="replace") if s.proc.stdout else ""


def instance_base(s):
    return os.path.join(s.env["XDG_RUNTIME_DIR"], "orvanta-" + s.env["DISPLAY"].replace(":", "_"))


def settings_lock(s):
    return os.path.join(s.env["XDG_CONFIG_HOME"], "Quenlis", "Orvanta.reg.lock")


def run_and_store(s, what):
    """Starts the clock, waits for its face, changes the zoom, ends it with TERM; what it printed."""
    s.start()
    win = s.wait_painted(timeout=WINDOW_TIMEOUT)
    s.choose_menu_entry(win, "Zoom1", "N1501")
    wait_until(lambda: s.geometry(win)[2:] == (SIZE * 3 // 2,) * 2, f"{what}: the zoom applied", 8)
    s.proc.send_signal(signal.SIGTERM)
    check(s.wait_exit() == 0, f"{what}: exit status")
    check(stored_values(s).get("Zoom") == dword(3), f"{what}: the zoom was not stored")
    return output_of(s)


def hostile_lock_paths(s):
    makers = {"a FIFO": lambda p: os.mkfifo(p, 0o600), "a folder": lambda p: os.mkdir(p, 0o700)}
    for where, path_of in (("the settings lock", settings_lock), ("the single-instance lock",
                                                                   lambda s: instance_base(s) + ".lock")):
        for kind, make in makers.items():
            what = f"{kind} at {where}"
            write_registry(s, CLOCK_ONLY)
            path = path_of(s)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if os.path.isfile(path):
                os.remove(path)  # the lock file an earlier clock left
            make(path)
            printed = run_and_store(s, what)
            check(f"{path} is {kind}, not a lock file." in printed, f"{what}: not told in true words: {printed!r}")
            check("Another Orvanta clock" not in printed, f"{what}: blamed on another clock")
            check(os.path.exists(path), f"{what}: removed")
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)


class PlantedClock:
    """Another user's fake clock in `folder`: a lock naming a live process called orvanta (the
    lock held, too) and a socket that listens and keeps what it hears."""

    def __init__(self, s, folder, owner):
        base = os.path.join(folder, "orvanta-" + s.env["DISPLAY"].replace(":", "_"))
        # A live process whose program is called orvanta.
        fake = os.path.join(s.tmp, "planted", "orvanta")
        os.makedirs(os.path.dirname(fake), exist_ok=True)
        shutil.copy2(shutil.which("sleep"), fake)
        self.process = subprocess.Popen([fake, "600"])
        self.lock = open(base + ".lock", "w")
        self.lock.write(f"{self.process.pid}\norvanta\n{socket.gethostname()}\n")
        self.lock.flush()
        fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(base)
        self.server.listen(8)
        for p in (base, base + ".lock"):
            os.chown(p, owner, owner)
        self.heard = b""
        threading.Thread(target=self._listen, daemon=True).start()

    def _listen(self):
        while True:
            try:
                peer, _ = self.server.accept()
            except OSError:
                return
            with peer:
                peer.settimeout(2)
                try:
                    self.heard += peer.recv(64)
                except OSError:
                    pass

    def close(self):
        self.server.close()
        self.lock.close()
        self.process.kill()
        self.process.wait()


def planted_in_foreign_folders(s, program):
    if os.geteuid() == 0:
        owner = pwd.getpwnam("nobody").pw_uid
    else:
        owner = os.getuid()  # not root: a folder that anyone may write into stands for another user's
    runtime = s.env["XDG_RUNTIME_DIR"]
    for what in ("in a runtime folder of another user's", "in a shared temporary folder, without a runtime folder"):
        folder = os.path.join(s.tmp, "foreign")
        os.makedirs(folder)
        if what.startswith("in a runtime"):
            os.chmod(folder, 0o700 if owner != os.getuid() else 0o777)
            s.env["XDG_RUNTIME_DIR"] = folder
        else:
            # As /tmp: anyone may write; the runtime folder Qt would make there is someone else's.
            os.chmod(folder, 0o1777)
            os.makedirs(os.path.join(folder, "runtime-" + pwd.getpwuid(os.getuid()).pw_name), mode=0o700)
            os.chown(os.path.join(folder, "runtime-" + pwd.getpwuid(os.getuid()).pw_name), owner, owner)
            s.env.pop("XDG_RUNTIME_DIR")
            s.env["TMPDIR"] = folder
        planted = PlantedClock(s, folder, owner)
        try:
            os.chown(folder, owner, owner)
            write_registry(s, CLOCK_ONLY)
            s.start()
            try:
                s.wait_painted(timeout=WINDOW_TIMEOUT)
            except AssertionError:
                s.check_running()
                raise AssertionError(f"a planted clock {what}: no window")
            check(planted.heard == b"", f"a planted clock {what} heard {planted.heard!r}")
            s.proc.send_signal(signal.SIGTERM)
            check(s.wait_exit() == 0, f"a planted clock {what}: exit status")
        finally:
            planted.close()
            os.chown(folder, os.getuid(), os.getgid())
            shutil.rmtree(folder)
            s.env["XDG_RUNTIME_DIR"] = runtime
            s.env.pop("TMPDIR", None)


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    with Session(program, files=files) as s:
        hostile_lock_paths(s)
        planted_in_foreign_folders(s, program)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
