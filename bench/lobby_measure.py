#!/usr/bin/env python3
"""Figures of the host's lobby: a host and 7 joiners, each the built program in a
tmux of its own, each writing its trace (FSTARTER_LOG).

  lobby_measure.py [--loss PERCENT] [--changes N]

  latency   the host changes No. of Players N times (Right, Left, ...); for each
            change, from the host's trace line that sends the new settings to
            each joiner's line that takes them into its menu (the menu is drawn
            again in the same turn of its wait): median and worst
  transfer  the host picks a 300 KB map that no joiner has; from the host's
            settings naming it to the last joiner's "kept": seconds
  idle      the 8 menus then left alone for 10 s: the host's context switches
            (voluntary: its wake-ups) and CPU ticks in that time

With --loss, the host is in a network namespace of its own and the joiners in
another, a veth cable between them that loses PERCENT of the packets each way
(nftables); needs root, ip and nft. Without, everyone is on loopback. Needs tmux
and the ci build (build/ci/fstarter). Standard library only.
"""

import argparse
import os
import re
import shlex
import statistics
import sys
import tempfile
import time
from datetime import datetime

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The game directory, the DOSBox that ends at once and the lossy cable, as the
# join's measurement has them.
from network_measure import HOST_ADDRESS, Namespaces, sh, write_game_files  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FSTARTER = os.path.join(ROOT, "build", "ci", "fstarter")
PORT = 31313
JOINERS = 7

GAME_FILES = {
    "commit.dat": "[Commit]\r\nCOMMTYPE = 1\r\nVECTOR = 0x65\r\nNUMPLAYERS = 2\r\nPAUSE = 0\r\n",
    "FSTARTER.INF": 'MapPath = "maps"\r\n',
}
STAMP = re.compile(r"^(\S+Z) \[\d+\] (.*)$")


def large_map():
    """A square room, padded to 300 KB with bytes the game never reads: a map
    that plays (its starts are not what is measured)."""
    import struct
    walls = [(0, 0), (4096, 0), (4096, 4096), (0, 4096)]
    out = struct.pack("<iiiihh", 7, 512, 512, 0, 0, 0)
    out += struct.pack("<h", 1)
    sector = struct.pack("<hhii", 0, 4, -8192, 0) + bytes(28)
    out += sector
    out += struct.pack("<h", 4)
    for i, (x, y) in enumerate(walls):
        out += struct.pack("<iihhh", x, y, (i + 1) % 4, -1, -1) + bytes(18)
    out += struct.pack("<h", 0)
    return out + bytes((i * 31) % 251 for i in range(300000 - len(out)))


def game_directory(scratch, name):
    path = os.path.join(scratch, name)
    os.makedirs(os.path.join(path, "maps"))
    files = dict(GAME_FILES)
    files["duke3d.cfg"] = ('[Setup]\r\nSetupVersion = "1.3"\r\n\r\n[Comm Setup]\r\nComPort = 2\r\n'
                           f'NumberPlayers = 2\r\nPlayerName = "{name}"\r\n'
                           + "".join(f'CommbatMacro#{d} = "Macro {d + 1}"\r\n' for d in range(10))
                           + 'PhoneNumber = ""\r\n')
    write_game_files(path, files)
    return path


class Run:
    """fstarter in a tmux of its own, its trace in trace.log, its pid in pid."""

    def __init__(self, directory, arguments, inside=""):
        self.directory, self.socket = directory, f"fslobby-{os.getpid()}-{os.path.basename(directory)}"
        program = (f"cd {shlex.quote(directory)} && echo $$ > pid && exec env LANG=C.UTF-8 "
                   f"LC_ALL=C.UTF-8 FSTARTER_LOG=trace.log {shlex.quote(FSTARTER)} {arguments}")
        sh(f"{inside} tmux -L {self.socket} new-session -d -x 120 -y 25 {shlex.quote(program)}")

    def keys(self, keys):
        sh(f"tmux -L {self.socket} send-keys {keys}")

    def screen(self):
        return sh(f"tmux -L {self.socket} capture-pane -p", check=False).stdout

    def trace(self):
        try:
            with open(os.path.join(self.directory, "trace.log"), errors="replace") as log:
                return [m.groups() for m in map(STAMP.match, log) if m]
        except FileNotFoundError:
            return []

    def pid(self):
        with open(os.path.join(self.directory, "pid")) as f:
            return int(f.read())

    def stop(self):
        sh(f"tmux -L {self.socket} kill-server", check=False)


def seconds_of(stamp):
    return datetime.fromisoformat(stamp.replace("Z", "+00:00")).timestamp()


def settings_lines(run, sent):
    word = "lobby: to " if sent else "lobby: from "
    return [(seconds_of(t), text) for t, text in run.trace() if text.startswith(word)
            and ": settings: " in text]


def wait(condition, limit):
    until = time.monotonic() + limit
    while time.monotonic() < until:
        if condition():
            return True
        time.sleep(0.02)
    return False


def latency(host, joiners, changes):
    samples, worst_each = [], []
    for change in range(changes):
        taken = [len(settings_lines(j, False)) for j in joiners]
        sent_before = len(settings_lines(host, True))
        host.keys("Right" if (change // 6) % 2 == 0 else "Left")
        if not wait(lambda: all(len(settings_lines(j, False)) > n for j, n in zip(joiners, taken)), 10):
            print(f"change {change}: not every joiner took it within 10 s", file=sys.stderr)
            continue
        sent = settings_lines(host, True)[sent_before][0]
        each = [settings_lines(j, False)[n][0] - sent for j, n in zip(joiners, taken)]
        samples += each
        worst_each.append(max(each))
    print(f"latency: {len(worst_each)} changes to {len(joiners)} joiners: median "
          f"{statistics.median(samples) * 1000:.0f} ms, worst {max(samples) * 1000:.0f} ms")


def transfer(host, joiners):
    sent_before = len(settings_lines(host, True))
    host.keys("F2")
    wait(lambda: "ARENA.MAP" in host.screen(), 5)
    host.keys("Enter")
    kept = lambda j: [seconds_of(t) for t, text in j.trace() if "map ARENA.MAP" in text
                      and text.endswith(": kept")]
    if not wait(lambda: all(kept(j) for j in joiners), 120):
        print("transfer: not every joiner kept the map within 120 s", file=sys.stderr)
        return
    sent = [t for t, text in settings_lines(host, True)[sent_before:] if "map ARENA.MAP" in text][0]
    last = max(kept(j)[0] for j in joiners)
    print(f"transfer: 300 KB to {len(joiners)} joiners at once: {last - sent:.2f} s")


def idle(host):
    time.sleep(2)

    def counts():
        with open(f"/proc/{host.pid()}/status") as f:
            status = dict(line.split(":", 1) for line in f if ":" in line)
        with open(f"/proc/{host.pid()}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(status["voluntary_ctxt_switches"]), int(status["nonvoluntary_ctxt_switches"]),
                int(fields[11]) + int(fields[12]))

    before = counts()
    time.sleep(10)
    after = counts()
    print(f"idle: the host with {JOINERS} joiners in 10 s: {after[0] - before[0]} wake-ups "
          f"(voluntary switches), {after[1] - before[1]} involuntary, {after[2] - before[2]} "
          "CPU ticks")


def measure(args, namespaces=None):
    with tempfile.TemporaryDirectory(prefix="fslobby-") as scratch:
        host_dir = game_directory(scratch, "Duke")
        with open(os.path.join(host_dir, "maps", "ARENA.MAP"), "wb") as out:
            out.write(large_map())
        inside_host = f"ip netns exec {namespaces.host}" if namespaces else ""
        inside_player = f"ip netns exec {namespaces.player}" if namespaces else ""
        address = HOST_ADDRESS if namespaces else "127.0.0.1"
        runs = [Run(host_dir, f"--host --port {PORT} --dosbox ./box", inside_host)]
        host = runs[0]
        try:
            wait(lambda: "1 player in" in host.screen(), 10)
            for n in range(JOINERS):
                runs.append(Run(game_directory(scratch, f"P{n + 1}"),
                                f"--join {address}:{PORT} --dosbox ./box", inside_player))
            if not wait(lambda: f"{JOINERS + 1} players in" in host.screen(), 60):
                sys.exit("not every joiner got in within 60 s:\n" + host.screen())
            joiners = runs[1:]
            latency(host, joiners, args.changes)
            transfer(host, joiners)
            idle(host)
        finally:
            for run in runs:
                run.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--loss", type=int, default=0, help="percent lost each way")
    parser.add_argument("--changes", type=int, default=100)
    args = parser.parse_args()
    if args.loss:
        with Namespaces(args.loss) as namespaces:
            measure(args, namespaces)
    else:
        measure(args)


if __name__ == "__main__":
    main()
