#!/usr/bin/env python3
"""Bytes of the map panel on a pseudo-terminal: the demo's maps beside the picker.

Runs fstarter in a copy of demo/ (ten real maps) on a pty of 80x25, where there
is no panel, and on one of 120x40, where the panel draws the highlighted map
beside the picker, and counts what it writes for the first frame, F2 and each
Down through the list. The 80x25 part of every frame is the same at both sizes
(a test checks it); what the wider pty adds is the panel.

  panel_measure.py [--build DIR] [--palette vga|ansi] [--quiet-ms 150]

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


def panel_bytes(binary, game, columns, rows, quiet_ms):
    """(first frame, F2, [each Down]) in bytes."""
    run = pty_measure.PtyRun([binary, "--dry-run"], game, columns, rows, pty_measure.terminal_env())
    first, _ = run.collect(quiet_ms)
    picker = run.press("F2", quiet_ms)
    maps = len(os.listdir(os.path.join(game, "maps")))
    downs = [len(run.press("Down", quiet_ms)) for _ in range(maps - 1)]
    run.press("ESC", quiet_ms)
    run.press("ESC", quiet_ms)
    run.finish()
    return len(first), len(picker), downs


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=pty_measure.DEFAULT_BUILD)
    parser.add_argument("--palette", choices=["vga", "ansi"],
                        help="FSTARTER_PALETTE for fstarter (default: the one xterm-256color gets)")
    parser.add_argument("--quiet-ms", type=int, default=150)
    args = parser.parse_args()
    pty_driver.PALETTE = args.palette
    binary = os.path.join(args.build, "fstarter")
    if not os.access(binary, os.X_OK):
        raise SystemExit(f"no fstarter at {binary}")
    with tempfile.TemporaryDirectory(prefix="fstarter-panel-") as scratch:
        game = os.path.join(scratch, "demo")
        shutil.copytree(os.path.join(pty_measure.ROOT, "demo"), game)
        print(f"The demo's maps in the picker (palette {args.palette or 'of xterm-256color'})")
        for columns, rows in ((80, 25), (120, 40)):
            first, picker, downs = panel_bytes(binary, game, columns, rows, args.quiet_ms)
            print(f"  {columns}x{rows}: first frame {first}, F2 {picker}, "
                  f"Down {min(downs)}-{max(downs)} bytes")


if __name__ == "__main__":
    sys.exit(main())
