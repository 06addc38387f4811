"""The clock's socket stays up under a flood: with the clock limited to 256 open files, 300
connections that say nothing (and one that sends a stream of bytes) neither end its server
nor starve it; a second start then still reaches the clock and brings it back to view."""
import os
import resource
import socket
import subprocess

from harness import CLOCK_ONLY, Session, check, program_from_argv, round_mask, wait_until, write_bmp24, \
    write_registry
from desktop_support import mapped

SIZE = 200
FILE_LIMIT = 256
CONNECTIONS = 300


def limit_files():
    resource.setrlimit(resource.RLIMIT_NOFILE, (FILE_LIMIT, FILE_LIMIT))


def command(s, *args):
    done = subprocess.run([s.program] + list(args), env=s.env, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stderr


def connect_patiently(path, number):
    """A connection that waits while the clock's queue is full, as a patient flood does."""
    def attempt():
        c = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        c.setblocking(False)
        try:
            c.connect(path)
            return c
        except BlockingIOError:
            c.close()
            return None
        except OSError as e:
            c.close()
            raise AssertionError(f"connection {number} of {CONNECTIONS} refused: {e}")
    return wait_until(attempt, f"connection {number} of {CONNECTIONS} to be taken", 10, interval=0.01)


def main():
    program = program_from_argv()
    files = {"Mask.bmp": lambda p: write_bmp24(p, SIZE, SIZE, round_mask(SIZE))}
    # This process holds the connections: it needs more files than the clock may have.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))
    with Session(program, files=files) as s:
        write_registry(s, CLOCK_ONLY)
        s.proc = subprocess.Popen([s.program], env=s.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  preexec_fn=limit_files)
        win = s.wait_painted()
        path = os.path.join(s.env["XDG_RUNTIME_DIR"], "orvanta-" + s.env["DISPLAY"].replace(":", "_"))
        held = []
        try:
            for _ in range(CONNECTIONS):
                held.append(connect_patiently(path, len(held) + 1))
            stream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            stream.connect(path)
            stream.setblocking(False)
            try:
                stream.send(b"x" * 65536)
            except (BlockingIOError, BrokenPipeError, ConnectionResetError):
                pass
            held.append(stream)
            # Every connection that says nothing is closed by the clock before long (the
            # oldest at once when too many are open), the stream too.
            def closed(c):
                try:
                    return c.recv(1) == b""
                except BlockingIOError:
                    return False
                except OSError:
                    return True
            wait_until(lambda: all(closed(c) for c in held),
                       lambda: f"the clock to close the idle connections: {sum(not closed(c) for c in held)} open", 15,
                       interval=0.5)
            s.check_running()
            check(os.path.exists(path), "the socket is gone after the flood")

            # The connections are still open on this side; a second start gets through, and
            # brings back a clock that was hidden meanwhile.
            status, err = command(s)
            check(status == 0, f"a second start after the flood: status {status}, {err!r}")
            status, err = command(s, "--hide")
            check(status == 0, f"--hide after the flood: status {status}, {err!r}")
            wait_until(lambda: not mapped(s, win), "the clock hidden")
            status, err = command(s)
            check(status == 0, f"a third start: status {status}, {err!r}")
            wait_until(lambda: mapped(s, win), "the clock shown again by the third start")
        finally:
            for c in held:
                c.close()
        s.check_running()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
