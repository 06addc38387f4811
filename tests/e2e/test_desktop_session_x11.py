"""The desktop session on a real X server: the unit tests that need one (its atoms, a window
manager and a compositor that come and go, the hints before a map, the wait for a window
manager's withdrawal) run under an Xvfb of their own."""
import os
import subprocess

from harness import Session, check, program_from_argv


def main():
    program = program_from_argv()
    tests = os.path.join(os.path.dirname(program), "tests", "test_platform")
    check(os.path.exists(tests), f"no {tests}")
    with Session(program) as s:
        env = dict(s.env, QT_QPA_PLATFORM="xcb")
        out = subprocess.run([tests, "--gtest_filter=DesktopSessionOnX11.*"], env=env,
                             capture_output=True, text=True, timeout=120)
        print(out.stdout[-3000:], out.stderr[-1500:])
        check(out.returncode == 0, "the X11 tests of the desktop session failed")
        check("[  PASSED  ] 4 tests" in out.stdout and "SKIPPED" not in out.stdout,
              "the X11 tests of the desktop session did not all run")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
