"""The terminal's side of a whole-program run on a pseudo-terminal, for the
bench scripts: it starts the program on a pty of a given size, answers the
questions the program asks (the cursor position, the device attributes),
follows the cursor keys' mode, sends keys as an xterm does and collects what
the program writes until it is quiet.
"""

import errno
import fcntl
import os
import pty
import re
import select
import signal
import struct
import termios
import time

# Keys as an xterm sends them; arrows have two forms (normal, application).
ARROWS = {"Up": "A", "Down": "B", "Right": "C", "Left": "D"}
KEYS = {
    "F1": b"\x1bOP",
    "F2": b"\x1bOQ",
    "F10": b"\x1b[21~",
    "PgDn": b"\x1b[6~",
    "PgUp": b"\x1b[5~",
    "ESC": b"\x1b",
    "Enter": b"\r",
}

class PtyRun:
    """One program on a pty of columns x rows; the driver is its terminal."""

    # The cursor position and device attributes, which fstarter asks before
    # it gives the terminal back and waits (up to a second) for the second;
    # and the cursor keys' mode.
    QUERY = re.compile(rb"\x1b\[\??(6)n|\x1b\[0?(c)|\x1b\[\??1([hl])")

    def __init__(self, argv, cwd, columns=80, rows=25, env=None, answers=True):
        # answers=False: a terminal that never answers a question, as a serial
        # console or a `script` wrapper.
        self.answers = answers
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
        if self.answers:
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


# The palette the scripts' --palette asks for (FSTARTER_PALETTE: "vga",
# "ansi"), or None for the one xterm-256color gets.
PALETTE = None


def terminal_env():
    env = dict(os.environ)
    env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("ESCDELAY", None)
    for setting in ("COLORTERM", "FSTARTER_PALETTE", "NO_COLOR"):
        env.pop(setting, None)  # the palette is the one xterm-256color gets
    if PALETTE is not None:
        env["FSTARTER_PALETTE"] = PALETTE
    return env
