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
  pty_measure.py all       all three

Standard library only. The least encodings come from fstarter_least_bytes,
built with the bench preset next to fstarter.
"""

import argparse
import errno
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_BUILD = os.path.join(ROOT, "build", "bench")

# Keys as an xterm sends them; arrows have two forms (normal, application).
ARROWS = {"Up": "A", "Down": "B", "Right": "C", "Left": "D"}
KEYS = {
    "F1": b"\x1bOP",
    "F2": b"\x1bOQ",
    "PgDn": b"\x1b[6~",
    "PgUp": b"\x1b[5~",
    "ESC": b"\x1b",
    "Enter": b"\r",
}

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


def make_game_dir(parent, maps):
    """A fresh game directory with `maps` empty map files in maps/."""
    path = tempfile.mkdtemp(prefix=f"game-{maps}-", dir=parent)
    with open(os.path.join(path, "duke3d.cfg"), "wb") as f:
        f.write(crlf(DUKE3D_CFG))
    with open(os.path.join(path, "commit.dat"), "wb") as f:
        f.write(crlf(COMMIT_DAT))
    with open(os.path.join(path, "FSTARTER.INF"), "wb") as f:
        f.write(crlf('# FragStarter v1.12 configuration file\nMapPath = "maps/"\n'))
    os.mkdir(os.path.join(path, "maps"))
    for i in range(maps):
        os.close(os.open(os.path.join(path, "maps", f"M{i:06d}.MAP"), os.O_CREAT | os.O_WRONLY, 0o644))
    return path


class PtyRun:
    """One program on a pty of columns x rows; the driver is its terminal."""

    # The cursor position and device attributes, which fstarter asks before
    # it gives the terminal back and waits (up to a second) for the second;
    # and the cursor keys' mode.
    QUERY = re.compile(rb"\x1b\[\??(6)n|\x1b\[0?(c)|\x1b\[\??1([hl])")

    def __init__(self, argv, cwd, columns=80, rows=25, env=None):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env or os.environ)
            finally:
                os._exit(127)
        self.application_cursor = False
        self.tail = b""
        self.status = None

    def _read(self, timeout):
        """One chunk of output, b"" on timeout, None at the end of output."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return b""
        try:
            chunk = os.read(self.fd, 65536)
        except OSError as e:
            if e.errno == errno.EIO:
                return None
            raise
        if not chunk:
            return None
        self._answer(chunk)
        return chunk

    def _answer(self, chunk):
        # Queries may be split between reads: look at the seam too.
        seen = self.tail + chunk
        start = len(self.tail)
        for m in self.QUERY.finditer(seen):
            if m.end() <= start:
                continue
            if m.group(1):
                os.write(self.fd, b"\x1b[1;1R")
            elif m.group(2):
                os.write(self.fd, b"\x1b[?1;2c")  # a VT100 with advanced video, as tmux says
            else:
                self.application_cursor = m.group(3) == b"h"
        self.tail = seen[-8:]

    def collect(self, quiet_ms, first_byte_timeout=30.0):
        """What the program writes until it is quiet: (bytes, time of last byte)."""
        out = bytearray()
        last = None
        deadline = time.monotonic() + first_byte_timeout
        while True:
            wait = quiet_ms / 1000.0 if out else max(0.0, deadline - time.monotonic())
            chunk = self._read(wait)
            if chunk is None:
                break
            if not chunk:
                if out or time.monotonic() >= deadline:
                    break
                continue
            last = time.monotonic()
            out += chunk
        return bytes(out), last

    def key_bytes(self, name):
        if name in ARROWS:
            return (b"\x1bO" if self.application_cursor else b"\x1b[") + ARROWS[name].encode()
        return KEYS[name]

    def press(self, name, quiet_ms):
        os.write(self.fd, self.key_bytes(name))
        return self.collect(quiet_ms, first_byte_timeout=quiet_ms / 1000.0 + 5.0)[0]

    def finish(self, timeout=10.0):
        """Reads to the end of output and waits for the program; kills it late."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self._read(0.05) is None:
                break
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                break
        if self.status is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if not pid:
                os.kill(self.pid, signal.SIGKILL)
                pid, status = os.waitpid(self.pid, 0)
            self.status = os.waitstatus_to_exitcode(status)
        os.close(self.fd)
        return self.status


def terminal_env():
    env = dict(os.environ)
    env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("ESCDELAY", None)
    for setting in ("COLORTERM", "FSTARTER_PALETTE", "NO_COLOR"):
        env.pop(setting, None)  # the palette is the one xterm-256color gets
    return env


def first_frame(argv, cwd, quiet_ms, columns=80, rows=25):
    """(bytes of the first frame, milliseconds to its last byte, the run)."""
    run = PtyRun(argv, cwd, columns, rows, terminal_env())
    frame, last = run.collect(quiet_ms)
    if last is None:
        run.finish(1.0)
        raise SystemExit(f"{argv[0]} wrote nothing")
    return frame, (last - run.started) * 1000.0, run


# The steps of the byte count: (what is shown, the key that leads to it).
FSTARTER_STEPS = [
    ("Right on the players' item", "Right"),
    ("Down", "Down"),
    ("Right on the episode item", "Right"),
    ("F1 (macro screen)", "F1"),
    ("ESC (back to the menu)", "ESC"),
    ("F2 (45-map list)", "F2"),
    ("PgDn in the list", "PgDn"),
]


def least_bytes(build, game, keys):
    """The least encodings of the same frames, from fstarter_least_bytes."""
    tool = os.path.join(build, "bench", "fstarter_least_bytes")
    if not os.access(tool, os.X_OK):
        return None
    out = subprocess.run([tool] + keys, cwd=game, capture_output=True, text=True, check=True).stdout
    figures = []
    for line in out.splitlines():
        fields = line.split()
        figures.append((int(fields[1]), int(fields[2]), int(fields[3])))  # writer, least, erase
    return figures


def measure_bytes(args, scratch):
    game = make_game_dir(scratch, 45)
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
    print(f"{'fstarter':34} {'pty':>7} {'writer':>7} {'least':>7} {'pty/least':>9}")
    for i, (label, count) in enumerate(figures):
        if least is None:
            print(f"  {label:32} {count:7d}")
            continue
        writer, low, _ = least[i]
        ratio = f"{count / low:9.2f}" if low else f"{'-':>9}"
        print(f"  {label:32} {count:7d} {writer:7d} {low:7d} {ratio}")
    if least is not None:
        erase = least[0][2]
        print(f"  {'first frame, least with erase':32} {figures[0][1]:7d} {least[0][0]:7d} "
              f"{erase:7d} {figures[0][1] / erase:9.2f}")
    print(f"  (exit status {status}. writer: the frame writer alone, in process; the pty adds")
    print("   the set-up of the alternate screen to the first frame. least: every cell drawn;")
    print("   with erase: black set, the screen erased (terminfo bce), black blanks skipped)")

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
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=["bytes", "startup", "heap", "all"])
    parser.add_argument("--build", default=DEFAULT_BUILD, help="build directory (bench preset)")
    parser.add_argument("--runs", type=int, default=21, help="runs per start-up figure")
    parser.add_argument("--quiet-ms", type=int, default=150, help="quiet time that ends a step")
    parser.add_argument("--maps", type=int, nargs="+", default=[0, 1000, 10000, 100000])
    parser.add_argument("--keep", help="directory to keep the massif files in")
    args = parser.parse_args()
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


if __name__ == "__main__":
    sys.exit(main())
