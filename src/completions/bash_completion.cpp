/*
 * Writes the bash completion script as one string, joining fixed shell text to pieces made from
 * the option table. kHelpers ends inside an open `case` in _fstarter, the arms of the options that
 * take an argument follow, and kOptionWords adds the last arm and closes the function. When the
 * script runs, _fstarter splits the word at the cursor into an option and a value, and the
 * matching arm fills COMPREPLY. For a map name, _fstarter_maps first gathers the game directories
 * from the line, then runs the program with --list-maps.
 */
#include "completions/bash_completion.h"

#include "completions/argument_completion.h"

namespace {

// What does not change with the table. Readline splits "--show-map=LO" into
// "--show-map", "=" and "LO" while "=" is in COMP_WORDBREAKS (bash's
// default); without it the word stays whole. Both are read, since users
// change COMP_WORDBREAKS and bash-completion is not always loaded to mend it.
constexpr const char* kHelpers = R"sh(
# The word $1 as typed, as bash would read it, in REPLY: backslashes,
# '...', "..." and $'...' taken away, a leading ~ and $NAME or ${NAME} (bare
# or in "...") replaced by their values. Nothing in it is run: $(...) and
# `...` stay as they stand, so a folder named so finds no maps.
_fstarter_dequote() {
  local word=$1 quote="" c name
  REPLY=""
  [[ $word == "~"* ]] && word=$HOME${word:1}
  while [[ -n $word ]]; do
    c=${word:0:1}
    word=${word:1}
    if [[ $quote == "'" ]]; then
      [[ $c == "'" ]] && quote="" || REPLY+=$c
    elif [[ $c == '\' ]]; then
      if [[ $quote == '"' && ${word:0:1} != [\\\$\`\"] ]]; then REPLY+=$c; fi
      REPLY+=${word:0:1}
      word=${word:1}
    elif [[ $c == '"' ]]; then
      [[ $quote == '"' ]] && quote="" || quote='"'
    elif [[ $c == "'" && -z $quote ]]; then
      quote="'"
    elif [[ $c == '$' && -z $quote && ${word:0:1} == "'" ]]; then
      _fstarter_ansi_c "${word:1}"
    elif [[ $c == '$' && $word =~ ^(\{([A-Za-z_][A-Za-z0-9_]*)\}|([A-Za-z_][A-Za-z0-9_]*)) ]]; then
      name=${BASH_REMATCH[2]}${BASH_REMATCH[3]}
      REPLY+=${!name-}
      word=${word:${#BASH_REMATCH[0]}}
    else
      REPLY+=$c
    fi
  done
}

# The $'...' that begins `word` (past its $'): its text added to REPLY as
# printf %b reads it (\NNN octal as \0NNN, \' \" \? as the sign), and
# `word` left after its closing quote.
_fstarter_ansi_c() {
  local rest=$1 c body="" text
  while [[ -n $rest ]]; do
    c=${rest:0:1}
    rest=${rest:1}
    if [[ $c == "'" ]]; then
      break
    elif [[ $c == '\' && ${rest:0:1} == [\'\"?] ]]; then
      body+=${rest:0:1}
      rest=${rest:1}
    elif [[ $c == '\' && ${rest:0:1} == [0-7] ]]; then
      body+='\0'
    elif [[ $c == '\' ]]; then
      body+=$c${rest:0:1}
      rest=${rest:1}
    else
      body+=$c
    fi
  done
  printf -v text '%b' "$body"
  REPLY+=$text
  word=$rest
}

# The catalogue's names that begin with $2 (in any case, as DOS names are
# matched), listed by the program $1 under the game directories given on
# the line before the word being completed; each quoted as bash reads it
# back (printf %q), so that a name such as $(x).map or `x`.map is a name
# on the line and never a command.
_fstarter_maps() {
  local program=$1 typed value line i REPLY
  local -a arguments=()
  _fstarter_dequote "$2"
  typed=$REPLY
  for ((i = 1; i < COMP_CWORD; i++)); do
    value=""
    case ${COMP_WORDS[i]} in
@DIRECTORY_ARMS@    esac
    [[ -z $value ]] && continue
    _fstarter_dequote "$value"
    arguments+=(-C "$REPLY")
  done
  [[ $program == "~"* ]] && program=$HOME${program#"~"}
  local nocase
  nocase=$(shopt -p nocasematch)
  shopt -s nocasematch
  while IFS= read -r line; do
    line=${line%%$'\t'*}
    [[ $line == "$typed"* ]] && printf -v line '%q' "$line" && COMPREPLY+=("$line")
  done < <("$program" "${arguments[@]}" --list-maps 2>/dev/null)
  eval "$nocase"
}

_fstarter() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev="" option="" value="" glued=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  if [[ $cur == = ]]; then
    option=$prev
  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
    option=${COMP_WORDS[COMP_CWORD - 2]} value=$cur
  elif [[ $cur == --*=* ]]; then
    option=${cur%%=*} value=${cur#*=} glued="$option="
  elif [[ $cur == @LETTERS_GLUED@ ]]; then
    option=${cur:0:2} value=${cur:2} glued=$option
  else
    option=$prev value=$cur
  fi
  local IFS=$'\n'
  case $option in
)sh";

// The arm for a word that follows no option with an argument: it offers the options themselves. A
// single candidate ending in "=" gets no blank after it, so the value can be typed at once. This
// arm returns early; the others go on past `esac`, where a glued prefix is put back: with
// "--map=C" as one word, a reply CTF.MAP becomes "--map=CTF.MAP", since readline replaces the
// whole word.
constexpr const char* kOptionWords = R"sh(    *)
      COMPREPLY=($(compgen -W '@OPTIONS@' -- "$cur"))
      [[ ${#COMPREPLY[@]} -eq 1 && $COMPREPLY == *= ]] && compopt -o nospace
      return
      ;;
  esac
  [[ -n $glued ]] && COMPREPLY=("${COMPREPLY[@]/#/$glued}")
}

complete -F _fstarter fstarter
)sh";

// Fills the first occurrence only. The marker must be in the text: otherwise find gives npos and
// std::string::replace throws std::out_of_range.
void Replace(std::string& text, std::string_view marker, const std::string& by) {
  text.replace(text.find(marker), marker.size(), by);
}

// The reply for an argument the row describes. The words go into compgen's
// list single-quoted, as the table's words hold no quote, one a line: IFS
// is a newline in _fstarter, so that a directory's blank stays in its name.
std::string ArgumentReply(const OptionDescription& option) {
  switch (CompletionOf(option)) {
    case ArgumentCompletion::kWords: {
      std::string words;
      for (const std::string& word : WordsOf(option)) words += (words.empty() ? "" : "\n") + word;
      return "COMPREPLY=($(compgen -W '" + words + "' -- \"$value\"))";
    }
    case ArgumentCompletion::kDirectory:
      // `-o filenames` has readline treat the replies as paths: it adds the slash after a
      // directory and quotes special characters.
      return "compopt -o filenames; COMPREPLY=($(compgen -d -- \"$value\"))";
    case ArgumentCompletion::kFile:
      return "compopt -o filenames; COMPREPLY=($(compgen -f -- \"$value\"))";
    case ArgumentCompletion::kCommand:
      return "COMPREPLY=($(compgen -c -- \"$value\"))";
    case ArgumentCompletion::kHost:
      return "COMPREPLY=($(compgen -A hostname -- \"$value\"))";
    case ArgumentCompletion::kMapName:
      // Runs the program as the user typed it, so the maps come from the same one the line will
      // start. The helper fills COMPREPLY itself.
      return "_fstarter_maps \"${COMP_WORDS[0]}\" \"$value\"";
    case ArgumentCompletion::kNone:
    case ArgumentCompletion::kText:
      break;
  }
  return ":";  // any text: nothing to offer, and no option either
}

// The arms of _fstarter_maps's case that take the game directory's argument
// from the words: separate ("-C" "DIR", "--directory" "=" "DIR") or glued
// ("-CDIR", "--directory=DIR" when "=" does not split words).
std::string DirectoryArms(const OptionDescription& option) {
  const std::string name = std::string("--") + option.name;
  std::string separate = name;
  std::string arms;
  if (option.letter != 0) {
    const std::string letter = std::string("-") + option.letter;
    separate += "|" + letter;
    // The "?*" asks for at least one character after the letter, so a bare "-C" is left to the arm
    // for separate words. "-C/games" gives the value "/games".
    arms += "      " + letter + "?*) value=${COMP_WORDS[i]#" + letter + "} ;;\n";
  }
  arms += "      " + name + "=?*) value=${COMP_WORDS[i]#" + name + "=} ;;\n";
  // This arm steps from the option to its value, passing a lone "=" on the way: from "--directory"
  // to "=" to "DIR". The bound keeps it from taking the word still being completed as a directory.
  return "      " + separate +
         ")\n"
         "        ((i++))\n"
         "        [[ ${COMP_WORDS[i]} == = ]] && ((i++))\n"
         "        ((i < COMP_CWORD)) && value=${COMP_WORDS[i]}\n"
         "        ;;\n" +
         arms;
}

}  // namespace

// One pass over the table gathers the option list, the argument arms, the letters that take an
// argument and the directory arms; the script is then put together in the order bash reads it.
std::string BashCompletion(const std::vector<OptionDescription>& table) {
  std::string directoryArms;
  std::string lettersWithArgument;
  std::string options;
  std::string arms;
  for (const OptionDescription& option : table) {
    const std::string name = std::string("--") + option.name;
    const bool takesArgument = option.argument != nullptr;
    // Each entry starts with a newline, as compgen splits the list at IFS, a newline in _fstarter.
    // A row "directory" with the letter C and an argument adds "--directory=" and "-C".
    options += "\n" + name + (takesArgument ? "=" : "");
    std::string forms = name;
    if (option.letter != 0) {
      const std::string letter = std::string("-") + option.letter;
      options += "\n" + letter;
      forms += "|" + letter;
      // These letters become a bracket pattern: C alone gives "-[C]?*", by which _fstarter splits
      // "-C/games" into the option "-C" and the value "/games".
      if (takesArgument) lettersWithArgument += option.letter;
    }
    // With no such row the marker is replaced by nothing, and the maps are listed without a -C.
    if (IsGameDirectory(option)) directoryArms = DirectoryArms(option);
    // An option without an argument gets no arm, so the word after it falls to the `*)` arm and is
    // completed as another option.
    if (takesArgument) arms += "    " + forms + ") " + ArgumentReply(option) + " ;;\n";
  }
  std::string text = "# bash completion for fstarter: " + std::string(kGeneratedNotice) + "\n";
  text += kHelpers;
  Replace(text, "@DIRECTORY_ARMS@", directoryArms);
  // A pattern that matches no word when no letter takes an argument.
  Replace(text, "@LETTERS_GLUED@",
          lettersWithArgument.empty() ? "''" : "-[" + lettersWithArgument + "]?*");
  // The arms go before kOptionWords because bash takes the first pattern that matches, and its
  // `*)` would hide any arm after it.
  text += arms;
  text += kOptionWords;
  // Drops the newline before the first option. The table needs at least one row, as substr(1)
  // throws on an empty string.
  Replace(text, "@OPTIONS@", options.substr(1));
  return text;
}
