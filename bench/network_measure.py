#!/usr/bin/env python3
"""Figures of fstarter's network matches, beside DOSBox's own `ipxnet connect`.

  network_measure.py loss    joins with one packet in five lost each way on the
                             cable (nftables, in network namespaces made and
                             removed here): fstarter's 30 and raw DOSBox's 30,
                             against the same host's machine in the same run
  network_measure.py slots   the host server's slots after one player joined 20
                             times and 7 more joined once; fstarter, then raw DOSBox
  network_measure.py heard   time from the last F10 to every one of 8 players
                             heard by every other (the end-to-end test's figure)
  network_measure.py all     all three

Needs root (namespaces), ip, nft, tmux, dosbox 0.74 and the ci build
(cmake --preset ci && cmake --build --preset ci): build/ci/fstarter and the
end-to-end tests. Every player is the built program in a tmux of its own;
what the join is measured by is its exit status (0 joined, 2 gave up), with a
DOSBox that ends at once, since the match after the join is not measured.
Standard library only.
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "ci")
FSTARTER = os.path.join(BUILD, "fstarter")
E2E = os.path.join(BUILD, "tests", "fstarter_e2e_tests")
IPX_ON = 'config -set "ipx ipx=true"'

GAME_FILES = {
    "duke3d.cfg": '[Setup]\r\nSetupVersion = "1.3"\r\n\r\n[Comm Setup]\r\nComPort = 2\r\n'
    'NumberPlayers = 2\r\nPlayerName = "Bench"\r\n'
    + "".join(f'CommbatMacro#{d} = "Macro {d + 1}"\r\n' for d in range(10))
    + 'PhoneNumber = ""\r\n',
    "commit.dat": "[Commit]\r\nCOMMTYPE = 1\r\nVECTOR = 0x65\r\nNUMPLAYERS = 2\r\nPAUSE = 0\r\n",
    "FSTARTER.INF": 'MapPath = "maps"\r\n',
}
INSTANT_DOSBOX = '#!/bin/sh\n[ "$1" = --version ] && exec dosbox --version\nexit 0\n'


def sh(command, check=True):
    return subprocess.run(command, shell=True, check=check, capture_output=True, text=True)


def game_directory(scratch, name):
    """A game directory whose DOSBox ends at once; its launcher is a DOS program."""
    path = os.path.join(scratch, name)
    os.makedirs(path)
    write_game_files(path, GAME_FILES)
    return path


def write_game_files(path, files):
    """`files` into the folder `path`, with a DOS launcher and a DOSBox (`box`) that ends at once."""
    for file, contents in files.items():
        with open(os.path.join(path, file), "w", newline="") as out:
            out.write(contents)
    with open(os.path.join(path, "COMMIT.EXE"), "wb") as out:
        out.write(b"MZ" + bytes(62))
    box = os.path.join(path, "box")
    with open(box, "w") as out:
        out.write(INSTANT_DOSBOX)
    os.chmod(box, 0o755)


HOST_ADDRESS = "10.0.0.2"  # the host's end of the Namespaces' cable


class Namespaces:
    """The host's machine and the players', a veth cable between them that
    loses `percent` of the datagrams each way."""

    def __init__(self, percent=20):
        self.percent = percent
        self.host, self.player = f"fsbench-h{os.getpid()}", f"fsbench-p{os.getpid()}"

    def __enter__(self):
        for name in (self.host, self.player):
            sh(f"ip netns add {name} && ip -n {name} link set lo up")
        sh(f"ip link add fsb0 netns {self.host} type veth peer name fsb0 netns {self.player}")
        sh(f"ip -n {self.host} addr add {HOST_ADDRESS}/24 dev fsb0 && "
           f"ip -n {self.host} link set fsb0 up")
        sh(f"ip -n {self.player} addr add 10.0.0.1/24 dev fsb0 && "
           f"ip -n {self.player} link set fsb0 up")
        rule = f"numgen random mod 100 < {self.percent} drop"
        rules = ("table inet loss {\n"
                 f"  chain in {{ type filter hook input priority 0; iifname \"fsb0\" {rule}\n  }}\n"
                 f"  chain out {{ type filter hook output priority 0; oifname \"fsb0\" {rule}\n  }}\n"
                 "}\n")
        subprocess.run(["ip", "netns", "exec", self.host, "nft", "-f", "-"], input=rules,
                       text=True, check=True)
        return self

    def __exit__(self, *_):
        for name in (self.host, self.player):
            sh(f"ip netns delete {name}", check=False)


class Server:
    """`ipxnet startserver PORT` in a headless DOSBox, its log a line at a time."""

    def __init__(self, port, log, inside=""):
        self.log = log
        command = (f"{inside} stdbuf -oL dosbox -c {shlex.quote(IPX_ON)} "
                   f"-c 'ipxnet startserver {port}' > {shlex.quote(log)} 2>&1")
        self.process = subprocess.Popen(command, shell=True, start_new_session=True)
        # The server's own client connecting says it listens.
        until = time.monotonic() + 20
        while "IPX: Connected to server" not in self.text() and time.monotonic() < until:
            time.sleep(0.05)

    def text(self):
        try:
            with open(self.log, errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def slots(self):
        return self.text().count("IPXSERVER: Connect from")

    def stop(self):
        os.killpg(self.process.pid, 9)
        self.process.wait()


_serial = [0]


def fstarter_joins(arguments_list, scratch, inside=""):
    """Each set of arguments a player in a tmux of its own, F10 pressed in all;
    their exit statuses."""
    runs = []
    for arguments in arguments_list:
        _serial[0] += 1
        socket = f"fsbench-{os.getpid()}-{_serial[0]}"
        status = os.path.join(scratch, f"status-{_serial[0]}")
        script = (f"{inside} {shlex.quote(FSTARTER)} {arguments} >/dev/null 2>&1; "
                  f"echo $? > {status}.tmp && mv {status}.tmp {status}; sleep 600")
        sh(f"tmux -L {socket} -f /dev/null new-session -d -x 80 -y 25 {shlex.quote(script)}")
        runs.append((socket, status))
    for socket, _ in runs:
        until = time.monotonic() + 10
        while "[F10 GO!]" not in sh(f"tmux -L {socket} capture-pane -p", check=False).stdout:
            if time.monotonic() > until:
                raise RuntimeError("fstarter's menu did not come up")
            time.sleep(0.02)
    for socket, _ in runs:
        sh(f"tmux -L {socket} send-keys F10")
    statuses = []
    for socket, status in runs:
        while not os.path.exists(status):
            time.sleep(0.02)
        with open(status) as got:
            statuses.append(int(got.read()))
        sh(f"tmux -L {socket} kill-server", check=False)
    return statuses


def raw_joins(count, address, port, scratch, inside=""):
    """`count` DOSBoxes at once, each `ipxnet connect`; how many connected."""
    processes = []
    for n in range(count):
        log = os.path.join(scratch, f"raw-{port}-{n}-{time.monotonic_ns()}.log")
        command = (f"{inside} dosbox -c {shlex.quote(IPX_ON)} "
                   f"-c 'ipxnet connect {address} {port}' -c exit > {log} 2>&1")
        processes.append((subprocess.Popen(command, shell=True), log))
    connected = 0
    for process, log in processes:
        process.wait()
        with open(log, errors="replace") as text:
            connected += "IPX: Connected to server" in text.read()
    return connected


def measure_loss(scratch, rounds):
    with Namespaces() as spaces:
        inside = f"ip netns exec {spaces.player}"
        host_inside = f"ip netns exec {spaces.host}"
        server = Server(21213, os.path.join(scratch, "loss-server.log"), host_inside)
        players = [game_directory(scratch, f"loss-{p}") for p in range(3)]
        joined = 0
        for _ in range(rounds):
            arguments = [f"--join 10.0.0.2 --wait=5 -C {shlex.quote(p)} "
                         f"--dosbox {shlex.quote(p + '/box')}" for p in players]
            joined += fstarter_joins(arguments, scratch, inside).count(0)
        slots = server.slots()
        server.stop()
        # Raw DOSBox: each connect takes a slot of its own, lost answer or not,
        # so ten at a time, each ten on a fresh server.
        raw = 0
        for batch in range(3):
            raw_server = Server(21214, os.path.join(scratch, f"raw-server-{batch}.log"),
                                host_inside)
            raw += raw_joins(10, "10.0.0.2", 21214, scratch, inside)
            raw_server.stop()
    total = 3 * rounds
    print(f"joins at 20 % loss each way: fstarter {joined} of {total} "
          f"(3 players re-run {rounds} times: {slots - 1} slots), raw DOSBox {raw} of 30")


def free_udp_port():
    import socket
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("0.0.0.0", 0))
        return probe.getsockname()[1]


def measure_slots(scratch):
    port = free_udp_port()
    server = Server(port, os.path.join(scratch, "slots-server.log"))
    again = game_directory(scratch, "again")
    join = f"--join 127.0.0.1:{port} --wait=5"
    rerun = [fstarter_joins([f"{join} -C {again} --dosbox {again}/box"], scratch)[0]
             for _ in range(20)]
    more = [game_directory(scratch, f"more-{p}") for p in range(7)]
    joined = fstarter_joins([f"{join} -C {p} --dosbox {p}/box" for p in more], scratch)
    print(f"fstarter: one player 20 times ({rerun.count(0)} joined), then 7 more "
          f"({joined.count(0)} joined): {server.slots()} slots of 16, the host's own included")
    server.stop()
    port = free_udp_port()
    server = Server(port, os.path.join(scratch, "raw-slots-server.log"))
    rerun = sum(raw_joins(1, "127.0.0.1", port, scratch) for _ in range(20))
    joined = raw_joins(7, "127.0.0.1", port, scratch)
    print(f"raw DOSBox: one player 20 times ({rerun} joined), then 7 more ({joined} joined): "
          f"{server.slots()} slots of 16")
    server.stop()


def measure_heard(runs):
    figures = []
    for _ in range(runs):
        result = subprocess.run(
            [E2E, "--gtest_filter=FullMatchSlow.EightPlayersEachHearEveryOther"],
            env=dict(os.environ, FSTARTER_BINARY=FSTARTER), capture_output=True, text=True)
        found = re.search(r"everyone heard: (\d+) ms", result.stdout)
        figures.append(int(found.group(1)) if found else None)
    shown = ", ".join("failed" if f is None else f"{f / 1000:.1f} s" for f in figures)
    print(f"8 players, from the last F10 to everyone heard both ways: {shown}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=["loss", "slots", "heard", "all"])
    parser.add_argument("--rounds", type=int, default=10, help="loss: re-runs of each of 3 players")
    parser.add_argument("--runs", type=int, default=3, help="heard: matches of 8")
    options = parser.parse_args()
    if os.geteuid() != 0:
        sys.exit("network_measure.py: needs root, for the network namespaces")
    for tool in ("ip", "nft", "tmux", "dosbox", "stdbuf"):
        if shutil.which(tool) is None:
            sys.exit(f"network_measure.py: {tool} is missing (scripts/install-deps)")
    os.environ.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    os.environ.pop("FSTARTER_DOSBOX", None)
    scratch = tempfile.mkdtemp(prefix="fstarter-network-")
    try:
        if options.what in ("loss", "all"):
            measure_loss(scratch, options.rounds)
        if options.what in ("slots", "all"):
            measure_slots(scratch)
        if options.what in ("heard", "all"):
            measure_heard(options.runs)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
