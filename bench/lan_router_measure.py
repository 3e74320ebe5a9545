#!/usr/bin/env python3
"""Figures of the LAN search and of the host's router mapping.

  lan_router_measure.py find      `fstarter --find` on a LAN of its own (a bridge
                                  in a namespace, three hosts answering): ms to
                                  the first host's line and to the search's end
  lan_router_measure.py startup   a host's time to its first frame on a pty,
                                  `--host` beside `--host --no-router`, behind a
                                  UPnP router (the real miniupnpd) and with none
  lan_router_measure.py all       both

Needs root (namespaces), ip, nft, miniupnpd (Debian: miniupnpd-nftables),
dosbox on PATH (a host asks it its version before the menu) and the ci build
(build/ci/fstarter). The namespaces are made here and removed afterwards;
no datagram leaves them. The hosts of `find` are small answerers written
here, which speak the datagrams of src/net/lan_datagram.h, so that what is
measured is the finder alone. Standard library only.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FSTARTER = os.path.join(ROOT, "build", "ci", "fstarter")
PREFIX = f"fsl{os.getpid() % 10000}"

# A host's answer, as src/net/lan_datagram.h writes it.
ANSWERER = r"""
import socket, struct, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 21214))
name = sys.argv[1].encode()
host_id = int(sys.argv[2])
while True:
    query, sender = s.recvfrom(512)
    if len(query) < 96 or query[:4] != b"FSTF" or query[5:6] != b"Q":
        continue
    answer = (b"FSTF" + bytes([1, ord("A"), 0, 0]) + query[8:12]
              + struct.pack(">IHBB", host_id, 21213, 1, 4)
              + bytes([len(name)]) + name + bytes([7]) + b"CTF.MAP")
    s.sendto(answer, sender)
"""


def sh(command, check=True):
    return subprocess.run(command, shell=True, check=check, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True).stdout


def netns(name):
    sh(f"ip netns add {name}")
    sh(f"ip -n {name} link set lo up")


def cable(a, a_addresses, b, b_addresses, serial):
    end = f"{PREFIX}v{serial}"
    sh(f"ip link add {end} netns {a} type veth peer name {end} netns {b}")
    for space, addresses in ((a, a_addresses), (b, b_addresses)):
        for address in addresses:
            sh(f"ip -n {space} addr add {address} brd + dev {end}")
        sh(f"ip -n {space} link set {end} up")
    return end


def remove(names):
    for name in names:
        sh(f"ip netns del {name}", check=False)


def measure_find(args):
    switch, finder = f"{PREFIX}-sw", f"{PREFIX}-f"
    hosts = [f"{PREFIX}-h{i}" for i in range(3)]
    spaces = [switch, finder] + hosts
    answerers = []
    try:
        for space in spaces:
            netns(space)
        sh(f"ip -n {switch} link add br0 type bridge && ip -n {switch} link set br0 up")
        for serial, (space, address) in enumerate(
                [(finder, "10.0.0.1/24")] + [(h, f"10.0.0.{i + 2}/24") for i, h in enumerate(hosts)]):
            end = cable(switch, [], space, [address], serial)
            sh(f"ip -n {switch} link set {end} master br0")
        for i, host in enumerate(hosts):
            answerers.append(subprocess.Popen(
                ["ip", "netns", "exec", host, sys.executable, "-c", ANSWERER, f"Host{i}", str(i + 1)]))
        time.sleep(0.5)
        out = sh(f"ip netns exec {finder} {sys.executable} {os.path.abspath(__file__)} "
                 f"find-inside --runs {args.runs} --build {args.build}")
        firsts, wholes, lines = json.loads(out.strip().splitlines()[-1])
        print(f"fstarter --find, 3 hosts on a bridge, median of {args.runs} (ms; min-max)")
        print(f"  to the first host's line  {statistics.median(firsts):8.2f} "
              f"({min(firsts):.2f}-{max(firsts):.2f})")
        print(f"  the whole search          {statistics.median(wholes):8.2f} "
              f"({min(wholes):.2f}-{max(wholes):.2f})")
        print(f"  hosts listed per run      {min(lines)}-{max(lines)}")
        print()
    finally:
        for answerer in answerers:
            answerer.kill()
            answerer.wait()
        remove(spaces)


def find_inside(args):
    firsts, wholes, lines = [], [], []
    fstarter = os.path.join(args.build, "fstarter")
    for _ in range(args.runs):
        start = time.monotonic()
        run = subprocess.Popen([fstarter, "--find"], stdout=subprocess.PIPE)
        first = run.stdout.readline()
        firsts.append((time.monotonic() - start) * 1000.0)
        rest = run.stdout.read()
        run.wait()
        wholes.append((time.monotonic() - start) * 1000.0)
        lines.append((first + rest).count(b"\n"))
    print(json.dumps([firsts, wholes, lines]))


MINIUPNPD_CONF = """ext_ifname={wan}
ext_ip=11.77.0.1
listening_ip={lan}
enable_upnp=yes
enable_natpmp=no
secure_mode=yes
system_uptime=yes
uuid=fa7e0d00-0000-4000-8000-000000000099
allow 1024-65535 192.168.77.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
"""

ROUTER_NFT = """table inet filter {
  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }
  chain miniupnpd { }
  chain prerouting { type nat hook prerouting priority -100; jump prerouting_miniupnpd; }
  chain postrouting { type nat hook postrouting priority 100; jump postrouting_miniupnpd; }
  chain prerouting_miniupnpd { }
  chain postrouting_miniupnpd { }
}
"""


def measure_startup(args):
    lan, router, alone = f"{PREFIX}-lan", f"{PREFIX}-rt", f"{PREFIX}-al"
    spaces = [lan, router, alone]
    daemon = None
    scratch = tempfile.mkdtemp(prefix="fstarter-router-")
    try:
        for space in spaces:
            netns(space)
        lan_end = cable(lan, ["192.168.77.2/24"], router, ["192.168.77.1/24"], 0)
        wan_end = cable(router, ["11.77.0.1/24"], alone, ["11.77.0.10/24"], 1)
        sh(f"ip -n {lan} route add default via 192.168.77.1")
        subprocess.run(["ip", "netns", "exec", router, "nft", "-f", "-"], input=ROUTER_NFT,
                       text=True, check=True)
        conf = os.path.join(scratch, "miniupnpd.conf")
        with open(conf, "w") as f:
            f.write(MINIUPNPD_CONF.format(wan=wan_end, lan=lan_end))
        daemon = subprocess.Popen(["ip", "netns", "exec", router, "miniupnpd", "-d", "-f", conf,
                                   "-P", os.path.join(scratch, "pid")],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        print(f"A host's time to its first frame on a pty, median of {args.runs} (ms; min-max)")
        for label, space in (("behind a UPnP router", lan), ("with no router", alone)):
            out = sh(f"ip netns exec {space} {sys.executable} {os.path.abspath(__file__)} "
                     f"startup-inside --runs {args.runs} --build {args.build}")
            mapped, unmapped = json.loads(out.strip().splitlines()[-1])
            added = statistics.median(mapped) - statistics.median(unmapped)
            print(f"  {label:22} --host {statistics.median(mapped):7.2f} "
                  f"({min(mapped):.2f}-{max(mapped):.2f}), --no-router "
                  f"{statistics.median(unmapped):7.2f} "
                  f"({min(unmapped):.2f}-{max(unmapped):.2f}): added {added:+.2f}")
        print()
    finally:
        if daemon is not None:
            daemon.terminate()
            daemon.wait()
        remove(spaces)
        subprocess.run(["rm", "-rf", scratch])


def startup_inside(args):
    sys.path.insert(0, HERE)
    import pty_measure  # noqa: E402

    scratch = tempfile.mkdtemp(prefix="fstarter-host-")
    game = pty_measure.make_game_dir(scratch, 0)
    with open(os.path.join(game, "COMMIT.EXE"), "wb") as f:
        f.write(b"MZ" + bytes(510))
    fstarter = os.path.join(args.build, "fstarter")
    times = {True: [], False: []}
    for _ in range(args.runs):
        for router in (True, False):
            argv = [fstarter, "--host"] + ([] if router else ["--no-router"])
            _, ms, run = pty_measure.first_frame(argv, game, 200)
            run.press("ESC", 200)
            run.finish()
            times[router].append(ms)
    subprocess.run(["rm", "-rf", scratch])
    print(json.dumps([times[True], times[False]]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=["find", "startup", "all", "find-inside", "startup-inside"])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--build", default=os.path.dirname(FSTARTER))
    args = parser.parse_args()
    if args.what == "find-inside":
        return find_inside(args)
    if args.what == "startup-inside":
        return startup_inside(args)
    if os.geteuid() != 0:
        raise SystemExit("lan_router_measure.py: needs root, for the namespaces")
    if args.what in ("find", "all"):
        measure_find(args)
    if args.what in ("startup", "all"):
        measure_startup(args)


if __name__ == "__main__":
    main()
