#!/bin/bash
# ctest's check of the shell completions the build wrote: each shell loads
# its file without a word on standard error and completes the options, the
# catalogue's map names (under the game directory -C names, when one is on
# the line), directories, files, commands and hosts. The options expected are read
# from the program's --help, which is made from the same table, so a row the
# completions missed fails here. Without the shell the test skips (77), and
# under CI fails, as every test whose tool is missing does.
# Usage: completions_test.sh bash|zsh|fish <completions dir> <fstarter> <make_maps>
shell=$1 completions=$2 program=$3 make_maps=$4
if ! command -v "$shell" >/dev/null 2>&1; then
  echo "$shell not found: scripts/install-deps installs it (Debian package $shell)"
  case "${CI:-}" in "" | 0 | false) exit 77 ;; *) exit 1 ;; esac
fi
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
# The program as the user runs it, by name, beside a command to complete;
# a game directory with the test maps and a folder, and one without maps.
mkdir -p "$scratch/bin" "$scratch/game/sub" "$scratch/empty"
# It notes the words of each run but the completions' own --list-maps.
cat > "$scratch/bin/fstarter" <<WRAPPER
#!/bin/sh
case " \$* " in *" --list-maps "*) ;; *) printf '%s\\n' "\$@" > "$scratch/ran" ;; esac
exec '$program' "\$@"
WRAPPER
chmod +x "$scratch/bin/fstarter"
# What a name taken for a command would run.
printf '#!/bin/sh\ntouch "%s/pwned"\n' "$scratch" > "$scratch/bin/PWN" && chmod +x "$scratch/bin/PWN"
printf '#!/bin/sh\n' > "$scratch/bin/fs-dosbox" && chmod +x "$scratch/bin/fs-dosbox"
"$make_maps" demo "$scratch/game" || exit 1
: > "$scratch/game/notes.txt"
# Folders whose names a -C value must be quoted for.
for folder in "my game" "it's"; do
  mkdir -p "$scratch/$folder" && cp "$scratch/game/CASTLE.MAP" "$scratch/$folder/"
done
printf '192.0.2.7 lan-server\n' > "$scratch/hosts"
export PATH="$scratch/bin:$PATH" HOSTFILE="$scratch/hosts" HOME="$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The options --help lists, one a line: "--name=" for one that takes an
# argument, "--name" and "-x" for the others; and "--name=A|B" lines, for
# the rows whose argument is one of a few words.
help_text=$(fstarter --help) || exit 1
help_options() {
  echo "$help_text" | sed -n -E 's/^ +(-(.), )?(--[a-z-]+)(=[^ ]+)?.*/\3;\4;\2/p' |
    while IFS=';' read -r name argument letter; do
      [[ -n $argument ]] && echo "$name=" || echo "$name"
      [[ -n $letter ]] && echo "-$letter"
    done
  return 0
}
help_words() {
  echo "$help_text" | sed -n -E 's/^ +(-., )?(--[a-z-]+)=([^ ]*\|[^ ]*) .*/\2 \3/p'
}
[[ $(help_options | wc -l) -ge 10 ]] || fail "--help lists too few options: $help_text"

check_bash() {
  # Each case: the directory, the replies expected (blank-separated, in
  # order) and the words as readline splits them, the last being completed.
  bash --norc --noprofile <<'CASES' 2> "$scratch/stderr" || failures=$((failures + 1))
source "$COMPLETIONS/bash/fstarter"
failures=0
# Outside a key press bash refuses compopt; what was asked is kept instead.
compopt() { local IFS=' '; asked+="$* "; }
replies() {
  COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMPREPLY=() asked=""
  _fstarter
  echo "${COMPREPLY[*]}"
}
expect() {
  local dir=$1 expected=$2 got
  shift 2
  got=$(cd "$SCRATCH/$dir" && replies "$@")
  [[ $got == "$expected" ]] || { echo "FAIL: in $dir, $*: got '$got', not '$expected'"; ((failures++)); }
}
all_maps="ARENA.MAP CASTLE.MAP DM_CITY.MAP HOLODECK.MAP KILLZONE.MAP LOBBY.MAP ROOFTOPS.MAP SEWERS.MAP SPACEDM.MAP TOWERS.MAP"
[[ $(complete -p fstarter) == "complete -F _fstarter fstarter" ]] || { echo "FAIL: not registered"; ((failures++)); }
expect game --show-map= fstarter --sh
replies fstarter --sh >/dev/null
[[ $asked == *"-o nospace"* ]] || { echo "FAIL: --show-map= is followed by a blank"; ((failures++)); }
expect game "$all_maps" fstarter --show-map =
expect game "LOBBY.MAP" fstarter --show-map = lo
expect game "LOBBY.MAP" fstarter --show-map LO
expect game "--show-map=LOBBY.MAP" fstarter --show-map=lo
expect . "CASTLE.MAP" fstarter -C game --show-map = C
expect . "CASTLE.MAP" fstarter --directory = game --show-map = C
expect . "CASTLE.MAP" fstarter -Cgame --show-map = C
expect . "CASTLE.MAP" fstarter -C "'game'" --show-map = C
expect . "CASTLE.MAP" fstarter -C "~/game" --show-map = C
# The -C value as bash reads it: quotes, backslashes, $'...' and variables.
expect . "CASTLE.MAP" fstarter -C 'my\ game' --show-map = C
expect . "CASTLE.MAP" fstarter -C '"my game"' --show-map = C
expect . "CASTLE.MAP" fstarter -C "\"it's\"" --show-map = C
expect . "CASTLE.MAP" fstarter -C "it\\'s" --show-map = C
expect . "CASTLE.MAP" fstarter -C "\$'it\\'s'" --show-map = C
expect . "CASTLE.MAP" fstarter -C "\$'my\\x20game'" --show-map = C
expect . "CASTLE.MAP" fstarter -C '"$HOME"/game' --show-map = C
expect . "" fstarter -C '$(PWN)' --show-map = C
# Without "=" in COMP_WORDBREAKS the word stays whole, and so does the reply.
expect . "--show-map=CASTLE.MAP" fstarter --directory=game --show-map=C
expect . "" fstarter --show-map =
expect empty "" fstarter -C . --show-map =
expect game "sub" fstarter -C s
expect game "-Csub" fstarter -Cs
expect game "sub" fstarter --directory = s
expect . "fs-dosbox" fstarter --dosbox = fs-dos
expect game "notes.txt" fstarter --log = n
expect . "lan-server" fstarter --join = lan
expect . "" fstarter --port =
expect . "" fstarter --width ""
expect . "--help --host" fstarter --h
exit $((failures > 0))
CASES
  [[ -s $scratch/stderr ]] && fail "bash wrote on standard error: $(cat "$scratch/stderr")"
  # Every option of --help, and nothing else, with the words of each row
  # that has them.
  local offered
  offered=$(bash --norc -c 'source "$COMPLETIONS/bash/fstarter"; compopt() { :; }
    COMP_WORDS=(fstarter "") COMP_CWORD=1; _fstarter; printf "%s\n" "${COMPREPLY[@]}"')
  [[ $(sort <<< "$offered") == "$(help_options | sort)" ]] ||
    fail "bash offers $offered; --help lists $(help_options)"
  while read -r name words; do
    offered=$(bash --norc -c 'source "$COMPLETIONS/bash/fstarter"; compopt() { :; }
      COMP_WORDS=(fstarter "$1" =) COMP_CWORD=2; _fstarter; echo "${COMPREPLY[*]}"' - "$name")
    [[ $offered == "${words//|/ }" ]] || fail "bash offers '$offered' for $name=, not $words"
  done < <(help_words)
}

check_zsh() {
  local file=$completions/zsh/_fstarter
  # Sourced, it registers itself; found on fpath, compinit registers it.
  zsh -fc "autoload -U compinit; compinit -D; source '$file'; [[ \$_comps[fstarter] == _fstarter ]]" \
    2> "$scratch/stderr" || fail "sourced, _fstarter is not registered"
  (cd "$completions/zsh" && zsh -fc 'autoload -U compinit; compinit -D; source _fstarter
    [[ $_comps[fstarter] == _fstarter ]]') 2>> "$scratch/stderr" || fail "sourced by its name, not registered"
  zsh -fc "fpath=('$completions/zsh' \$fpath); autoload -U compinit; compinit -D
    [[ \$_comps[fstarter] == _fstarter ]]" 2>> "$scratch/stderr" || fail "compinit does not find it"
  [[ -s $scratch/stderr ]] && fail "zsh wrote on standard error: $(cat "$scratch/stderr")"
  # The line as a Tab leaves it in an interactive zsh on a pseudo-terminal,
  # printed whole once a "Z" is typed after it: zsh draws only what changes,
  # and a key that moves the cursor would drop the "=" it adds after an
  # option's name.
  while IFS='|' read -r dir typed expected; do
    (cd "$scratch/$dir" && timeout 20 zsh -f /dev/stdin "$completions/zsh" "$typed" "$expected") \
      <<'TYPE' || fail "zsh: in $dir, '$typed', Tab and Z do not make '$expected'"
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "fpath=($1 \$fpath); autoload -U compinit; compinit -D; print READY"
zpty -r -m shell out '*READY*'
zpty -w -n shell "$2"$'\tZ\C-aprint -r -- ${:-LI}NE: \C-e\n'
zpty -r -m shell out "*LINE: $3"$'\r'"*"
TYPE
  done <<'CASES'
game|fstarter --sh|fstarter --show-map=Z
game|fstarter --show-map=L|fstarter --show-map=LOBBY.MAP Z
game|fstarter --show-map l|fstarter --show-map LOBBY.MAP Z
.|fstarter -C game --show-map=C|fstarter -C game --show-map=CASTLE.MAP Z
.|fstarter --dosbox=fs-dos|fstarter --dosbox=fs-dosbox Z
game|fstarter -C s|fstarter -C sub/Z
game|fstarter --log=n|fstarter --log=notes.txt Z
CASES
}

check_fish() {
  local file=$completions/fish/fstarter.fish offered
  fish_complete() { (cd "$scratch/$1" && fish -c "source '$file'; complete -C '$2'" 2>&1 | cut -f1); }
  [[ -z $(fish -c "source '$file'" 2>&1) ]] || fail "fish: $(fish -c "source '$file'" 2>&1)"
  while IFS='|' read -r dir typed expected; do
    offered=$(fish_complete "$dir" "$typed" | tr '\n' ' ')
    [[ ${offered% } == "$expected" ]] || fail "fish: in $dir, '$typed' offers '$offered', not '$expected'"
  done <<'CASES'
game|fstarter --sh|--show-map
game|fstarter --show-map=L|--show-map=LOBBY.MAP
.|fstarter -C game --show-map=C|--show-map=CASTLE.MAP
.|fstarter --directory=game --show-map C|CASTLE.MAP
game|fstarter -C s|sub/
game|fstarter --log=n|--log=notes.txt
game|fstarter n|
CASES
  # Every long option of --help; fish offers the short ones only after "-".
  offered=$(fish_complete . "fstarter --" | sort)
  [[ $offered == "$(help_options | grep -- '^--' | tr -d = | sort)" ]] ||
    fail "fish offers $offered"
}

# Map names that are shell syntax, each the one map of a game directory:
# a Tab completes it, Enter runs the line, and fstarter is all that runs,
# given the name as it stands.
check_names_as_typed() {
  local name i=0 ran
  [[ -e $scratch/pwned ]] && fail "$shell: a completion ran PWN"
  [[ $shell == fish ]] || command -v python3 >/dev/null || { fail "python3 is missing"; return; }
  for name in '$(PWN).map' '`PWN`.map' "'.map" '!!.map' '&.map' '$HOME.map'; do
    i=$((i + 1))
    mkdir -p "$scratch/typed$i"
    cp "$scratch/game/ARENA.MAP" "$scratch/typed$i/$name"
    rm -f "$scratch/ran" "$scratch/pwned"
    (cd "$scratch/typed$i" && timeout 60 python3 "$here/type_in_shell.py" "$shell" "$completions" \
      "fstarter --show-map ") || fail "$shell: the line with $name did not run"
    [[ -e $scratch/pwned ]] && fail "$shell: completing $name ran PWN"
    ran=$(cat "$scratch/ran" 2>/dev/null)
    [[ $ran == "--show-map"$'\n'"$name" ]] || fail "$shell: completing $name ran fstarter $ran"
  done
}

export COMPLETIONS="$completions" SCRATCH="$scratch"
here=$(cd "$(dirname "$0")" && pwd)
"check_$shell"
check_names_as_typed
[[ $failures -eq 0 ]]
