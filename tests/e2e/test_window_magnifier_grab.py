"""The picture behind the clock on a real X server: the window-behaviour unit tests that
need one run under an Xvfb of their own."""
import os
import subprocess

from harness import Session, check, program_from_argv


def main():
    program = program_from_argv()
    tests = os.path.join(os.path.dirname(program), "tests", "test_window")
    check(os.path.exists(tests), f"no {tests}")
    with Session(program) as s:
        env = dict(s.env)
        out = subprocess.run([tests, "--gtest_filter=BehindClockOnX11.*"], env=env, capture_output=True,
                             text=True, timeout=120)
        print(out.stdout[-2000:])
        check(out.returncode == 0, "the X11 tests failed")
        check("[  PASSED  ] 1 test" in out.stdout and "SKIPPED" not in out.stdout, "the X11 test did not run")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
