#!/bin/sh
# scripts/install-deps on a machine without apt-get (and without dpkg and
# sudo): with every tool there it installs nothing and says nothing; with
# tools missing it names each with its packages on the four systems and
# stops; the demo needs none of the tests' tools. The tools are this
# machine's, seen through a PATH of links to everything but those four.
# Exit 77 (skipped) when install-deps finds that this machine lacks a tool
# the tests need, which under CI=true is a failure instead.
set -u
script="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/fstarter-deps-test-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
old_ifs="$IFS"
IFS=:
for dir in $PATH; do
  for file in "$dir"/*; do
    name="${file##*/}"
    case "$name" in apt-get | apt | dpkg | dpkg-query | sudo) continue ;; esac
    # The first of a name on PATH, as the shell would find it.
    [ -x "$file" ] && [ ! -e "$work/bin/$name" ] && ln -s "$file" "$work/bin/$name"
  done
done
IFS="$old_ifs"
failed=0
fail() {
  echo "FAILED: $1" >&2
  failed=1
}

PATH="$work/bin" "$script" >"$work/out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/out" >&2
  # Its own report that this machine lacks a tool: skipped, but not under CI.
  if grep -q "^install-deps: missing: " "$work/out"; then
    case "${CI:-}" in "" | 0 | false) echo "this machine lacks a tool (above): skipped" >&2; exit 77 ;; esac
  fi
  echo "FAILED: with every tool there, install-deps ended with $status" >&2
  exit 1
fi
[ -s "$work/out" ] && fail "with every tool there it printed: $(cat "$work/out")"

rm "$work/bin/tmux" "$work/bin/nasm"
PATH="$work/bin" "$script" >"$work/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "with tmux and nasm gone it ended with $status, not 1"
for line in "missing: tmux (the end-to-end tests), nasm (a DOS test program)" \
  "Debian, Ubuntu:   sudo apt-get install tmux nasm" \
  "Fedora:           sudo dnf install tmux nasm" \
  "Arch:             sudo pacman -S tmux nasm" \
  "macOS (Homebrew): brew install tmux nasm" \
  "install-deps: stopped: install what is missing, then run this again."; do
  grep -qF -- "$line" "$work/out" || fail "no line with '$line'"
done
[ "$(tail -n 1 "$work/out")" = "install-deps: stopped: install what is missing, then run this again." ] ||
  fail "the stop is not the last line"
[ "$failed" -eq 0 ] || cat "$work/out" >&2

PATH="$work/bin" "$script" demo >"$work/out" 2>&1
status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/out" ] ||
  fail "the demo, which needs neither tmux nor nasm, ended with $status: $(cat "$work/out")"
exit "$failed"
