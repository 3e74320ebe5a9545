#!/bin/sh
# ctest's check of the layers: scripts/folder-graph on src/ finds no circle
# and no arrow up. First it must find the circles of two small trees made
# here, one of folders and one of files inside a folder, and the arrow up of
# a third (the DOS layer including the match's, with no circle), so that a
# graph that stopped seeing either cannot pass for a clean one; and
# HACKING.md's table of layers must say what the script's table says. Without python3 the test skips (77),
# and under CI fails, as every test whose tool is missing does.
# Usage: folder_graph_test.sh <project root>
root="$1"
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: scripts/install-deps installs it (Debian package python3)"
  case "${CI:-}" in "" | 0 | false) exit 77 ;; *) exit 1 ;; esac
fi
graph="$root/scripts/folder-graph"
trees="$(mktemp -d)" || exit 1
trap 'rm -rf "$trees"' EXIT
mkdir -p "$trees/folders/a" "$trees/folders/b" "$trees/files/a"
printf '#include "b/x.h"\n' > "$trees/folders/a/p.cpp"
printf '#include "a/p.h"\n' > "$trees/folders/b/x.cpp"
: > "$trees/folders/a/p.h"
: > "$trees/folders/b/x.h"
# p.cpp includes p.h (one unit, no circle); q.h, r.h and p.cpp go round.
printf '#include "a/p.h"\n#include "a/q.h"\n' > "$trees/files/a/p.cpp"
: > "$trees/files/a/p.h"
printf '#include "r.h"\n' > "$trees/files/a/q.h"
printf '#include "a/p.h"\n' > "$trees/files/a/r.h"
mkdir -p "$trees/up/dos" "$trees/up/match" "$trees/up/extra"
printf '#include "match/m.h"\n' > "$trees/up/dos/d.cpp"
: > "$trees/up/match/m.h"
: > "$trees/up/extra/e.h"
for tree in folders files up; do
  if "$graph" "$trees/$tree" > "$trees/$tree.out"; then
    echo "folder-graph found no circle in the $tree tree:"
    cat "$trees/$tree.out"
    exit 1
  fi
done
grep -q '^circle: a -> b -> a$' "$trees/folders.out" || { cat "$trees/folders.out"; exit 1; }
grep -q '^circle in a/: a/p -> a/q -> a/r -> a/p$' "$trees/files.out" || {
  cat "$trees/files.out"
  exit 1
}
grep -q '^arrow up: dos -> match, where dos stands on nothing$' "$trees/up.out" &&
  grep -q '^not in the table of layers: extra ' "$trees/up.out" &&
  grep -q '^no circle: the folders form layers$' "$trees/up.out" || {
  cat "$trees/up.out"
  exit 1
}
# HACKING.md's table of layers says what STANDS_ON says, row for row.
python3 - "$graph" "$root/HACKING.md" <<'PY' || exit 1
import re, runpy, sys
stands_on = runpy.run_path(sys.argv[1], run_name="folder_graph")["STANDS_ON"]
rows = {}
for line in open(sys.argv[2], encoding="utf-8"):
    match = re.match(r"\| `([a-z_]+)/` \| ([^|]*) \|", line)
    if match:
        rows[match.group(1)] = sorted(re.findall(r"`([a-z_]+)/`", match.group(2)))
wanted = {folder: sorted(below) for folder, below in stands_on.items()}
if rows != wanted:
    print("HACKING.md's table of layers and STANDS_ON in scripts/folder-graph differ:")
    for folder in sorted(set(rows) | set(wanted)):
        if rows.get(folder) != wanted.get(folder):
            print(f"  {folder}: HACKING.md {rows.get(folder)}, STANDS_ON {wanted.get(folder)}")
    sys.exit(1)
PY
exec "$graph" "$root/src"
