"""The picture behind the clock on a real X server, without and with a compositing manager:
the unit tests that need one (the clock window, the reading of the windows beneath it) run
under an Xvfb of their own."""
import os
import subprocess
import time

from harness import Session, check, program_from_argv


def main():
    program = program_from_argv()
    folder = os.path.join(os.path.dirname(program), "tests")
    suites = ((os.path.join(folder, "test_ui"), "BehindClockOnX11.*"),
              (os.path.join(folder, "test_platform"), "X11ScreenSourceOnX11.*"))
    for tests, _ in suites:
        check(os.path.exists(tests), f"no {tests}")
    for compositing in (False, True):
        with Session(program) as s:
            manager = None
            if compositing:
                manager = subprocess.Popen(["xcompmgr"], env=s.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                # xcompmgr gives no sign of being ready; the tests start well after it has
                # taken the screen.
                time.sleep(0.5)
            try:
                for tests, pattern in suites:
                    out = subprocess.run([tests, f"--gtest_filter={pattern}"], env=s.env,
                                         capture_output=True, text=True, timeout=120)
                    label = f"{pattern} {'with xcompmgr' if compositing else 'plain X11'}"
                    print(label, out.stdout[-1500:])
                    check(out.returncode == 0, f"the X11 tests failed ({label})")
                    check("[  PASSED  ] 1 test" in out.stdout and "SKIPPED" not in out.stdout,
                          f"the X11 test did not run ({label})")
            finally:
                if manager:
                    manager.terminate()
                    manager.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
