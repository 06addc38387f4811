"""The picture behind the clock on a real X server, without and with a compositing manager:
the clock-window unit tests that need one run under an Xvfb of their own."""
import os
import subprocess
import time

from harness import Session, check, program_from_argv


def main():
    program = program_from_argv()
    tests = os.path.join(os.path.dirname(program), "tests", "test_ui")
    check(os.path.exists(tests), f"no {tests}")
    for compositing in (False, True):
        with Session(program) as s:
            manager = None
            if compositing:
                manager = subprocess.Popen(["xcompmgr"], env=s.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                time.sleep(0.5)
            try:
                out = subprocess.run([tests, "--gtest_filter=BehindClockOnX11.*"], env=s.env,
                                     capture_output=True, text=True, timeout=120)
            finally:
                if manager:
                    manager.terminate()
                    manager.wait()
            label = "with xcompmgr" if compositing else "plain X11"
            print(label, out.stdout[-1500:])
            check(out.returncode == 0, f"the X11 tests failed ({label})")
            check("[  PASSED  ] 1 test" in out.stdout and "SKIPPED" not in out.stdout,
                  f"the X11 test did not run ({label})")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
