#!/usr/bin/env python3
"""Types a line into an interactive shell on a pseudo-terminal, as a user
would: the words, a Tab (the shell's completion inserts what it offers),
then Enter, so that the shell runs the line as the completion left it.
Ends 0 once the shell has run the line and exited; what the terminal showed
goes to standard error when it did not.

Usage: type_in_shell.py bash|zsh|fish COMPLETIONS_DIR WORDS (in the
directory the line is typed in)."""
import os
import pty
import select
import sys
import time

shell, completions, words = sys.argv[1:4]
commands = {
    "bash": (["bash", "--norc", "--noprofile", "-i"],
             f"source '{completions}/bash/fstarter'; PS1='$ '"),
    "zsh": (["zsh", "-f", "-i"],
            f"fpath=('{completions}/zsh' $fpath); autoload -U compinit; compinit -D; PS1='$ '"),
    "fish": (["fish", "--no-config", "-i"],
             f"source '{completions}/fish/fstarter.fish'; function fish_prompt; echo '$ '; end"),
}
argv, setup = commands[shell]
pid, master = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    os.execvp(argv[0], argv)

shown = b""


def read_until(marker, limit, since=0):
    """Reads what the terminal shows until `marker` is in it after `since`,
    the terminal closes or `limit` seconds pass; whether it came."""
    global shown
    end = time.monotonic() + limit
    while marker not in shown[since:] and time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], 0.1)
        if ready:
            try:
                got = os.read(master, 4096)
            except OSError:
                got = b""
            if not got:
                break
            shown += got
    return marker in shown[since:]


os.write(master, (setup + "; echo RE''ADY\n").encode())
ok = read_until(b"READY", 20)
typed = len(shown)
os.write(master, words.encode() + b"\t")
# Every name of the test ends so: the completion has put it on the line.
ok = ok and read_until(b".map", 20, typed)
os.write(master, b"\n")
os.write(master, b"exit\n")
read_until(b"\x00never", 20)
_, status = os.waitpid(pid, 0)
if not ok:
    sys.stderr.write(shown.decode(errors="replace"))
sys.exit(0 if ok else 1)
