#!/usr/bin/env python3
"""Peak memory of a whole run whose F10 rewrites duke3d.cfg, small and huge.

The rewrite streams the file: its peak should not grow with the file. This
runs fstarter on a pseudo-terminal in a fresh game directory (pty_measure.py's,
with a stand-in COMMIT.EXE that ends at once), presses F10, and reports
fstarter's largest resident set, once with the sample duke3d.cfg and once with one
more line of --mib MiB in it. Needs GNU time (/usr/bin/time, Debian package
time).

  rewrite_memory.py [--build DIR] [--mib 200]

Standard library only; the pty driver is pty_measure.py's.
"""

import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pty_measure  # noqa: E402


def peak_of_run(binary, game, scratch):
    """The peak resident set, in KiB, of fstarter in one run that F10 ends,
    as GNU time reports it (fstarter's own, not the driver's fork before it)."""
    report = os.path.join(scratch, "time.txt")
    argv = ["/usr/bin/time", "-f", "%M", "-o", report, binary]
    _, _, run = pty_measure.first_frame(argv, game, 300)
    run.press("F10", 300)
    run.finish(60.0)
    with open(report) as f:
        return int(f.read().split()[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=pty_measure.DEFAULT_BUILD)
    parser.add_argument("--mib", type=int, default=200)
    args = parser.parse_args()
    binary = os.path.join(args.build, "fstarter")
    if not os.access(binary, os.X_OK):
        raise SystemExit(f"no fstarter at {binary}")
    with tempfile.TemporaryDirectory(prefix="fstarter-rewrite-") as scratch:
        print("Peak resident set of a run whose F10 rewrites duke3d.cfg")
        for extra in (0, args.mib):
            game = pty_measure.make_game_dir(scratch, 0)
            launcher = os.path.join(game, "COMMIT.EXE")
            with open(launcher, "w") as f:
                f.write("#!/bin/sh\nexit 0\n")
            os.chmod(launcher, 0o755)
            config = os.path.join(game, "duke3d.cfg")
            with open(config, "ab") as f:
                for _ in range(extra):
                    f.write(b"x" * (1 << 20))
                if extra:
                    f.write(b"\r\n")
            size = os.path.getsize(config)
            print(f"  duke3d.cfg of {size:,d} bytes: {peak_of_run(binary, game, scratch):,d} KiB")


if __name__ == "__main__":
    sys.exit(main())
