#!/bin/sh
# scripts/install-deps on a machine without apt-get (and without dpkg and
# sudo): with every tool there it installs nothing and says nothing; with
# tools missing it names each with its packages on each system (the BSDs'
# base systems named as such) and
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
  "FreeBSD:          pkg install tmux nasm" \
  "OpenBSD:          pkg_add nasm" \
  "NetBSD:           pkgin install nasm" \
  "(in OpenBSD's base system: tmux (the end-to-end tests))" \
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

# Homebrew's util-linux is keg-only: setsid is in the formula's own prefix,
# never on PATH. It is found there, and the one line says how the tests see it.
ln -s "$(command -v tmux)" "$work/bin/tmux"
ln -s "$(command -v nasm)" "$work/bin/nasm"
setsid_path="$(command -v setsid)"
rm "$work/bin/setsid"
mkdir -p "$work/keg/util-linux/bin"
ln -s "$setsid_path" "$work/keg/util-linux/bin/setsid"
printf '#!/bin/sh\n[ "$1" = --prefix ] || exit 1\necho "%s${2:+/$2}"\n' "$work/keg" >"$work/bin/brew"
chmod +x "$work/bin/brew"
PATH="$work/bin" "$script" >"$work/out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "with setsid in Homebrew's keg-only util-linux it ended with $status"
grep -qF "export PATH=\"$work/keg/util-linux/bin:\$PATH\"" "$work/out" ||
  fail "no line puts the keg's setsid on PATH: $(cat "$work/out")"
exit "$failed"
