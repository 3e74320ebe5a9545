#!/usr/bin/env python3
"""Whole-program figures of fstarter on a pseudo-terminal, beside its peers.

Runs fstarter in a fresh scratch game directory (duke3d.cfg, commit.dat,
FSTARTER.INF with MapPath "maps/" and the map files, all written here), and
`whiptail --menu` and `dialog --menu` with a 4-item menu, each on a pty of
the same size. The driver plays the terminal: it answers cursor-position
and device-attributes queries, sends keys as an xterm does (application cursor keys when asked
for), and counts what the program writes.

A step's output is everything the program writes after the key until it has
been quiet for --quiet-ms; the time of a step is that of its last byte. The
first frame is the first step: from the fork to the last byte before the
first quiet gap.

  pty_measure.py bytes     bytes per frame and per key, with the least encodings
  pty_measure.py startup   time to first frame with 0 .. 100,000 maps, and peers
  pty_measure.py heap      peak heap of a whole run under valgrind massif
  pty_measure.py waits     exec to first frame and ESC to exit, on a terminal
                           that answers and on one that never does
  pty_measure.py all       all four

Standard library only. The least encodings come from fstarter_least_bytes,
built with the bench preset next to fstarter.
"""

import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_BUILD = os.path.join(ROOT, "build", "bench")

sys.path.insert(0, HERE)
import pty_driver  # noqa: E402
from pty_driver import ARROWS, KEYS, PtyRun, terminal_env  # noqa: E402,F401

PEER_ITEMS = ["1", "One", "2", "Two", "3", "Three", "4", "Four"]
PEERS = {
    "whiptail": ["whiptail", "--menu", "Pick one", "15", "40", "4"] + PEER_ITEMS,
    "dialog": ["dialog", "--menu", "Pick one", "15", "40", "4"] + PEER_ITEMS,
}

DUKE3D_CFG = """[Setup]
;
; A game configuration for measuring fstarter, written for this project.
;
SetupVersion = "1.3D"

[Screen Setup]
ScreenMode = 1
ScreenWidth = 320
ScreenHeight = 200

[Sound Setup]
FXDevice = 0
MusicDevice = 0
NumVoices = 8

[Comm Setup]
ComPort = 2
PortSpeed = 9600
NumberPlayers = 2
ConnectType = 0
PlayerName = "Bench"
RTSName = "DUKE.RTS"
PhoneNumber = ""
""" + "".join(f'CommbatMacro#{i} = "Macro number {i}"\n' for i in range(10))

COMMIT_DAT = """[Commit]
;
; A launcher configuration for measuring fstarter, written for this project.
;
COMMTYPE = 1
NUMPLAYERS = 2
PAUSE = 0
VECTOR = 0x66
SOCKETNUMBER = ~
LAUNCHNAME = "DUKE3D.EXE"
"""


def crlf(text):
    return text.replace("\n", "\r\n").encode("ascii")


SYLLABLES = ["KA", "RO", "DU", "KE", "MI", "ZA", "TE", "LO", "BI", "NU", "SH", "OR", "EX", "AL"]


def varied_names(count):
    """Names as a collection of user maps has them: 2 to 4 syllables, each
    name unlike the one before it in the sorted list."""
    chooser = random.Random(31)
    names = set()
    while len(names) < count:
        names.add("".join(chooser.choice(SYLLABLES) for _ in range(chooser.randint(2, 4))))
    return sorted(names)


def make_game_dir(parent, maps, varied=False):
    """A fresh game directory with `maps` empty map files in maps/, named
    M000000.MAP on, or with varied names."""
    path = tempfile.mkdtemp(prefix=f"game-{maps}-", dir=parent)
    with open(os.path.join(path, "duke3d.cfg"), "wb") as f:
        f.write(crlf(DUKE3D_CFG))
    with open(os.path.join(path, "commit.dat"), "wb") as f:
        f.write(crlf(COMMIT_DAT))
    with open(os.path.join(path, "FSTARTER.INF"), "wb") as f:
        f.write(crlf('# FragStarter v1.12 configuration file\nMapPath = "maps/"\n'))
    os.mkdir(os.path.join(path, "maps"))
    names = varied_names(maps) if varied else [f"M{i:06d}" for i in range(maps)]
    for name in names:
        os.close(os.open(os.path.join(path, "maps", f"{name}.MAP"), os.O_CREAT | os.O_WRONLY, 0o644))
    return path


def first_frame(argv, cwd, quiet_ms, columns=80, rows=25, answers=True):
    """(bytes of the first frame, milliseconds to its last byte, the run)."""
    run = PtyRun(argv, cwd, columns, rows, terminal_env(), answers)
    frame, last = run.collect(quiet_ms)
    if last is None:
        run.finish(1.0)
        raise SystemExit(f"{argv[0]} wrote nothing")
    return frame, (last - run.started) * 1000.0, run


# The steps of the byte count: (what is shown, the key that leads to it); a
# step without a name is pressed but not shown in the table.
LIST_FOOT = [(None, "Down")] * 19  # from the page's top to its last row
FSTARTER_STEPS = [
    ("Right on the players' item", "Right"),
    ("Down", "Down"),
    ("Right on the episode item", "Right"),
    ("F1 (macro screen)", "F1"),
    ("ESC (back to the menu)", "ESC"),
    ("F2 (45-map list, varied names)", "F2"),
    ("PgDn in the list", "PgDn"),
] + LIST_FOOT + [
    ("Down at the list's foot (scrolls)", "Down"),
    ("another Down there", "Down"),
]


def least_bytes(build, game, keys):
    """The least encodings of the same frames, from fstarter_least_bytes."""
    tool = os.path.join(build, "bench", "fstarter_least_bytes")
    if not os.access(tool, os.X_OK):
        return None
    out = subprocess.run([tool] + keys, cwd=game, env=terminal_env(), capture_output=True,
                         text=True, check=True).stdout
    figures = []
    for line in out.splitlines():
        fields = line.split()
        figures.append((int(fields[1]), int(fields[2])))  # writer, least
    return figures


def measure_bytes(args, scratch):
    game = make_game_dir(scratch, 45, varied=True)
    fstarter = os.path.join(args.build, "fstarter")
    frame, _, run = first_frame([fstarter], game, args.quiet_ms)
    figures = [("first frame", len(frame))]
    for label, key in FSTARTER_STEPS:
        figures.append((label, len(run.press(key, args.quiet_ms))))
    run.press("ESC", args.quiet_ms)  # leaves the list
    run.press("ESC", args.quiet_ms)  # quits
    status = run.finish()
    keys = [key for _, key in FSTARTER_STEPS]
    least = least_bytes(args.build, game, keys)

    print("Bytes written to the terminal (80x25, TERM=xterm-256color, UTF-8)")
    print(f"{'fstarter':34} {'pty':>7} {'writer':>7} {'least':>7} {'wr./least':>9}")
    for i, (label, count) in enumerate(figures):
        if label is None:
            continue
        if least is None:
            print(f"  {label:32} {count:7d}")
            continue
        writer, low = least[i]
        ratio = f"{writer / low:9.2f}" if low else f"{'-':>9}"
        print(f"  {label:32} {count:7d} {writer:7d} {low:7d} {ratio}")
    print(f"  (exit status {status}. writer: the frame writer alone, in process; the pty adds")
    print("   the set-up of the alternate screen to the first frame. least: the least encoding")
    print("   with every operation of the entry: bce erases, rep, tabs, a scroll region)")

    down = figures[2][1]
    print(f"{'peers, bytes per Down':34} {'1st':>7} {'2nd':>7} {'3rd':>7} {'fstarter/peer':>13}")
    for name, argv in PEERS.items():
        if shutil.which(argv[0]) is None:
            print(f"  {name:32} not installed")
            continue
        frame, _, run = first_frame(argv, game, args.quiet_ms)
        downs = [len(run.press("Down", args.quiet_ms)) for _ in range(3)]
        run.press("ESC", args.quiet_ms)
        run.finish()
        print(f"  {name:32} {downs[0]:7d} {downs[1]:7d} {downs[2]:7d} {down / downs[0]:13.2f}"
              f"   (first frame {len(frame)} bytes)")
    print()


def measure_startup(args, scratch):
    fstarter = os.path.join(args.build, "fstarter")
    game0 = None
    print(f"Time to first frame, milliseconds, median of {args.runs} runs (80x25)")
    print(f"  {'program':32} {'median':>8} {'min':>8} {'max':>8} {'vs whiptail':>11}")
    rows = []
    for maps in args.maps:
        game = make_game_dir(scratch, maps)
        if maps == 0:
            game0 = game
        rows.append((f"fstarter, {maps:,} maps", [fstarter], game))
    for name, argv in PEERS.items():
        if shutil.which(argv[0]) is not None:
            rows.append((f"{name} --menu, 4 items", argv, game0 or scratch))
    results = {}
    for label, argv, game in rows:
        times = []
        for _ in range(args.runs):
            _, ms, run = first_frame(argv, game, args.quiet_ms)
            run.press("ESC", args.quiet_ms)
            run.finish()
            times.append(ms)
        results[label] = times
    reference = results.get("whiptail --menu, 4 items")
    for label, times in results.items():
        median = statistics.median(times)
        ratio = f"{median / statistics.median(reference):11.2f}" if reference else ""
        print(f"  {label:32} {median:8.2f} {min(times):8.2f} {max(times):8.2f} {ratio}")
    print()


def measure_waits(args, scratch):
    """Exec to first frame and ESC to exit, on a terminal that answers at
    once and on one that never answers, beside whiptail and dialog."""
    game = make_game_dir(scratch, 0)
    rows = [("fstarter", [os.path.join(args.build, "fstarter")])]
    # A frame drawn after a wait for an answer is still the first frame: the
    # quiet that ends it is longer than any such wait.
    quiet_ms = max(args.quiet_ms, 1500)
    rows += [(name, argv) for name, argv in PEERS.items() if shutil.which(argv[0])]
    print(f"Waits on the terminal, milliseconds, median (min-max) of {args.runs} runs (80x25)")
    print(f"  {'program':10} {'terminal':10} {'first frame':>22} {'ESC to exit':>22}")
    for answers in (True, False):
        for name, argv in rows:
            frames, exits = [], []
            for _ in range(args.runs):
                _, ms, run = first_frame(argv, game, quiet_ms, answers=answers)
                pressed = time.monotonic()
                os.write(run.fd, run.key_bytes("ESC"))
                run.finish()
                exits.append((time.monotonic() - pressed) * 1000.0)
                frames.append(ms)
            cells = [f"{statistics.median(t):8.1f} ({min(t):.1f}-{max(t):.1f})" for t in (frames, exits)]
            print(f"  {name:10} {'answers' if answers else 'silent':10} {cells[0]:>22} {cells[1]:>22}")
    print()


# A whole run for the heap: the picker and its page keys, the menu, the macro
# screen, and ESC to quit.
HEAP_KEYS = ["F2", "PgDn", "Down", "ESC", "Right", "Down", "Right", "F1", "ESC", "ESC"]


def peak_heap(massif_file):
    """The largest heap of the snapshots: (useful bytes, with allocator extra)."""
    best = (0, 0)
    useful = 0
    with open(massif_file) as f:
        for line in f:
            if line.startswith("mem_heap_B="):
                useful = int(line.split("=")[1])
            elif line.startswith("mem_heap_extra_B="):
                total = useful + int(line.split("=")[1])
                best = max(best, (useful, total), key=lambda pair: pair[1])
    return best


def peak_shares(massif_file):
    """The first-level entries of ms_print's tree at the peak: what the heap holds."""
    if shutil.which("ms_print") is None:
        return []
    text = subprocess.run(["ms_print", massif_file], capture_output=True, text=True).stdout
    peak = re.search(r"Detailed snapshots: \[[^]]*?(\d+) \(peak\)", text)
    if not peak:
        return []
    tree = re.search(rf"^ +{peak.group(1)} .*?\n(.*?)\n-{{10}}", text, re.M | re.S)
    shares = []
    for line in (tree.group(1) if tree else text).splitlines():
        entry = re.match(r"^->(\S+) \(([\d,]+)B\) (?:0x[0-9A-F]+: )?(.*)", line)
        if entry:
            shares.append(f"{entry.group(2):>9} {entry.group(3)[:60]}")
    return shares


def measure_heap(args, scratch):
    if shutil.which("valgrind") is None:
        print("Peak heap: valgrind is not installed\n")
        return
    game = make_game_dir(scratch, 1000)
    fstarter = os.path.join(args.build, "fstarter")
    print("Peak heap of a whole run with 1,000 maps (valgrind --tool=massif)")
    print(f"  {'terminal':12} {'heap':>9} {'with extra':>11} {'status':>7}")
    for columns, rows in ((80, 25), (300, 100)):
        out = os.path.join(scratch, f"massif-{columns}x{rows}.out")
        argv = ["valgrind", "--tool=massif", f"--massif-out-file={out}", fstarter]
        _, _, run = first_frame(argv, game, max(args.quiet_ms, 300), columns, rows)
        for key in HEAP_KEYS:
            run.press(key, max(args.quiet_ms, 300))
        status = run.finish(30.0)
        useful, total = peak_heap(out)
        print(f"  {f'{columns}x{rows}':12} {useful:9,d} {total:11,d} {status:7d}")
        for share in peak_shares(out):
            print(f"  {'':12} {share}")
        if args.keep:
            kept = os.path.join(args.keep, os.path.basename(out))
            shutil.copy(out, kept)
            print(f"  {'':12} ms_print {kept}")
    # The peer beside it, on the same driver: Down, Down and Enter choose an item.
    if shutil.which("whiptail") is not None:
        out = os.path.join(scratch, "massif-whiptail.out")
        argv = ["valgrind", "--tool=massif", f"--massif-out-file={out}"] + PEERS["whiptail"]
        _, _, run = first_frame(argv, game, max(args.quiet_ms, 300))
        for key in ("Down", "Down", "Enter"):
            run.press(key, max(args.quiet_ms, 300))
        status = run.finish(30.0)
        useful, total = peak_heap(out)
        print(f"  {'whiptail':12} {useful:9,d} {total:11,d} {status:7d}   (--menu, 4 items, 80x25)")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=["bytes", "startup", "heap", "waits", "all"])
    parser.add_argument("--build", default=DEFAULT_BUILD, help="build directory (bench preset)")
    parser.add_argument("--runs", type=int, default=21, help="runs per start-up figure")
    parser.add_argument("--quiet-ms", type=int, default=150, help="quiet time that ends a step")
    parser.add_argument("--maps", type=int, nargs="+", default=[0, 1000, 10000, 100000])
    parser.add_argument("--keep", help="directory to keep the massif files in")
    parser.add_argument("--palette", choices=["vga", "ansi"],
                        help="FSTARTER_PALETTE for fstarter (default: the one xterm-256color gets)")
    args = parser.parse_args()
    pty_driver.PALETTE = args.palette
    args.build = os.path.abspath(args.build)  # the programs run in a scratch game directory
    if not os.access(os.path.join(args.build, "fstarter"), os.X_OK):
        raise SystemExit(f"no fstarter in {args.build}: cmake --preset bench && "
                         "cmake --build --preset bench")
    with tempfile.TemporaryDirectory(prefix="fstarter-pty-") as scratch:
        if args.what in ("bytes", "all"):
            measure_bytes(args, scratch)
        if args.what in ("startup", "all"):
            measure_startup(args, scratch)
        if args.what in ("heap", "all"):
            measure_heap(args, scratch)
        if args.what in ("waits", "all"):
            measure_waits(args, scratch)


if __name__ == "__main__":
    sys.exit(main())
