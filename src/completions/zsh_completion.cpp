#include "completions/zsh_completion.h"

#include "completions/argument_completion.h"

namespace {

// The catalogue's names for a map argument, listed by the program on the
// line under the game directories given before the word being completed.
// Its arms (@DIRECTORY_ARMS@) come from the table's game-directory row.
constexpr const char* kMapsFunction = R"sh(
_fstarter_maps() {
  local -a directories names
  local word i
  for (( i = 2; i < CURRENT; i++ )); do
    word=${(Q)words[i]}
    case $word in
@DIRECTORY_ARMS@    esac
  done
  names=(${${(f)"$(${${(Q)words[1]}/#\~/$HOME} $directories --list-maps 2>/dev/null)"}%%$'\t'*})
  _wanted maps expl 'map' compadd -M 'm:{a-zA-Z}={A-Za-z}' -a names
}

_fstarter() {
  _arguments -s -S \
)sh";

// A text inside one of _arguments' option words: its brackets and colons would end
// the part they stand in.
std::string ArgumentsText(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '[' || c == ']' || c == ':') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// A word single-quoted for the shell.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Action(const OptionDescription& option) {
  switch (CompletionOf(option)) {
    case ArgumentCompletion::kWords: {
      std::string words;
      for (const std::string& word : WordsOf(option)) words += (words.empty() ? "" : " ") + word;
      return "(" + words + ")";
    }
    case ArgumentCompletion::kDirectory:
      return "_directories";
    case ArgumentCompletion::kFile:
      return "_files";
    case ArgumentCompletion::kCommand:
      return "_command_names -e";
    case ArgumentCompletion::kHost:
      return "_hosts";
    case ArgumentCompletion::kMapName:
      return "_fstarter_maps";
    case ArgumentCompletion::kNone:
    case ArgumentCompletion::kText:
      break;
  }
  return " ";  // the argument's name shown, nothing offered
}

// _arguments' word for one form of the option: "--show-map=" or "-C+" takes its
// argument glued or as the next word. The game directory may be given more
// than once (each is entered in turn), so it stays on offer ("*").
std::string OptionWord(const OptionDescription& option, const std::string& form) {
  std::string word = IsGameDirectory(option) ? "*" : "";
  word += form;
  if (option.argument != nullptr) word += form.starts_with("--") ? "=" : "+";
  word += "[" + ArgumentsText(option.help) + "]";
  if (option.argument != nullptr)
    word += ":" + ArgumentsText(option.argument) + ":" + Action(option);
  return "    " + Quoted(word) + " \\\n";
}

std::string DirectoryArms(const OptionDescription& option) {
  const std::string name = std::string("--") + option.name;
  std::string arms = "      (" + name + ") directories+=(-C ${${(Q)words[i+1]}/#\\~/$HOME}) ;;\n";
  arms += "      (" + name + "=?*) directories+=(-C ${${word#" + name + "=}/#\\~/$HOME}) ;;\n";
  if (option.letter != 0) {
    const std::string letter = std::string("-") + option.letter;
    arms += "      (" + letter + ") directories+=(-C ${${(Q)words[i+1]}/#\\~/$HOME}) ;;\n";
    arms += "      (" + letter + "?*) directories+=(-C ${${word#" + letter + "}/#\\~/$HOME}) ;;\n";
  }
  return arms;
}

}  // namespace

std::string ZshCompletion(const std::vector<OptionDescription>& table) {
  std::string text = "#compdef fstarter\n# zsh completion for fstarter: ";
  text += std::string(kGeneratedNotice) + "\n";
  std::string directoryArms;
  std::string optionWords;
  for (const OptionDescription& option : table) {
    if (IsGameDirectory(option)) directoryArms = DirectoryArms(option);
    if (option.letter != 0) optionWords += OptionWord(option, std::string("-") + option.letter);
    optionWords += OptionWord(option, std::string("--") + option.name);
  }
  std::string maps = kMapsFunction;
  const std::string_view marker = "@DIRECTORY_ARMS@";
  maps.replace(maps.find(marker), marker.size(), directoryArms);
  // Autoloaded by compinit, the file defines the function and calls it for
  // the key pressed; sourced, it registers the function as compinit would.
  // $funcstack cannot tell the two apart: a sourced file is on it by the
  // name it was sourced by, which may be "_fstarter" too.
  text += maps + optionWords +
          "\n}\n\n"
          "if [[ $zsh_eval_context[-1] == loadautofunc ]]; then\n"
          "  _fstarter \"$@\"\n"
          "else\n"
          "  compdef _fstarter fstarter\n"
          "fi\n";
  return text;
}
