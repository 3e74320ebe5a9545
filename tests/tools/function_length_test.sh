#!/bin/sh
# ctest's check that no function of src/ is over 60 lines (scripts/function-length).
# First it must find the long ones of a small tree made here, in the forms that are
# easy to miss (a member defined in its class, an operator, a constructor with an
# initializer list of braces, a function after a preprocessor line), and none in
# a long initializer or namespace, so that a check that stopped seeing functions
# cannot pass for a clean tree. Without python3 the test skips (77), and under CI
# fails, as every test whose tool is missing does.
# Usage: function_length_test.sh <project root>
root="$1"
if ! command -v python3 >/dev/null 2>&1; then
  echo "python3 not found: scripts/install-deps installs it (Debian package python3)"
  case "${CI:-}" in "" | 0 | false) exit 77 ;; *) exit 1 ;; esac
fi
check="$root/scripts/function-length"
tree="$(mktemp -d)" || exit 1
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/a"
lines() {  # $1 lines of a statement, one with a brace in a string
  i=0
  while [ "$i" -lt "$1" ]; do
    printf '  x += "}{"; // }\n'
    i=$((i + 1))
  done
}
{
  printf '#include "a/p.h"\nnamespace {\nconstexpr int kTable[] = {\n'
  lines 70 | sed 's/.*/  1,/'
  printf '};\n}  // namespace\n'
  printf 'Holder::Holder(int fd) : fd_{fd}, name_("x") {\n'; lines 61; printf '}\n'
  printf 'struct Inline {\n  void Member() const {\n'; lines 60; printf '  }\n};\n'
  printf 'bool operator==(const A& a, const A& b) {\n'; lines 59; printf '}\n'
  printf 'void Short() {\n'; lines 58; printf '}\n'
} > "$tree/a/p.cpp"
if "$check" "$tree" > "$tree.out" 2>&1; then
  echo "function-length found no long function in the tree made here:"
  cat "$tree.out"
  exit 1
fi
for expected in '  63 a/p.cpp:76 Holder::Holder' '  62 a/p.cpp:140 Member' \
  '  61 a/p.cpp:203 operator@'; do
  grep -qx "$expected" "$tree.out" || { echo "missing: $expected"; cat "$tree.out"; exit 1; }
done
[ "$(grep -c '^ *[0-9]' "$tree.out")" -eq 3 ] || { cat "$tree.out"; exit 1; }
rm -f "$tree.out"
exec "$check" "$root/src"
