#!/usr/bin/env python3
"""Bytes fstarter sends for a burst of keys typed ahead, on a pseudo-terminal.

A held Down in the map picker, or a paste, puts many keys in the terminal's
buffer at once. The 80x25 screen follows every key; the side panel beside
it (140x45 here) is drawn once, for the last highlight. This counts what
the program writes after F2 for `--keys` Downs written in one go, in a game
directory whose map folder holds `--maps` real maps (copies of the demo's),
at 140x45 and at 80x25 (no panel).

  burst_measure.py [--build DIR] [--keys 200] [--maps 300] [--binary PATH]

Standard library only; the pty driver is pty_measure.py's.
"""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pty_driver  # noqa: E402
import pty_measure  # noqa: E402


def make_game_dir(parent, maps):
    game = tempfile.mkdtemp(prefix=f"burst-{maps}-", dir=parent)
    demo = os.path.join(pty_measure.ROOT, "demo")
    for name in ("duke3d.cfg", "commit.dat", "FSTARTER.INF", "COMMIT.EXE"):
        shutil.copy(os.path.join(demo, name), game)
    os.mkdir(os.path.join(game, "maps"))
    sources = sorted(os.listdir(os.path.join(demo, "maps")))
    for i in range(maps):
        source = os.path.join(demo, "maps", sources[i % len(sources)])
        shutil.copy(source, os.path.join(game, "maps", f"M{i:05d}.MAP"))
    return game


def burst_bytes(binary, game, columns, rows, keys, quiet_ms):
    run = pty_measure.PtyRun([binary, "--dry-run"], game, columns, rows,
                             pty_measure.terminal_env())
    run.collect(quiet_ms)
    run.press("F2", quiet_ms)
    os.write(run.fd, run.key_bytes("Down") * keys)
    sent, _ = run.collect(quiet_ms, first_byte_timeout=5.0)
    run.press("ESC", quiet_ms)
    run.press("ESC", quiet_ms)
    run.finish()
    return len(sent)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=pty_measure.DEFAULT_BUILD)
    parser.add_argument("--binary", help="the fstarter to measure (default: the build's)")
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--maps", type=int, default=300)
    parser.add_argument("--quiet-ms", type=int, default=500)
    parser.add_argument("--palette", choices=["vga", "ansi"],
                        help="FSTARTER_PALETTE for fstarter (default: the one xterm-256color gets)")
    args = parser.parse_args()
    pty_driver.PALETTE = args.palette
    binary = args.binary or os.path.join(args.build, "fstarter")
    if not os.access(binary, os.X_OK):
        raise SystemExit(f"no fstarter at {binary}")
    with tempfile.TemporaryDirectory(prefix="fstarter-burst-") as scratch:
        game = make_game_dir(scratch, args.maps)
        print(f"{args.keys} Downs typed ahead in the picker, {args.maps} maps")
        for columns, rows in ((140, 45), (80, 25)):
            count = burst_bytes(binary, game, columns, rows, args.keys, args.quiet_ms)
            print(f"  {columns}x{rows}: {count} bytes")


if __name__ == "__main__":
    sys.exit(main())
