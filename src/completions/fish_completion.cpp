/*
 * Builds the text of the fish completion script from the option table. One pass over the table
 * writes a `complete` line for each option and keeps the case arms made from the game-directory
 * row. Those arms then take the marker's place in the fixed shell function. An option that takes a
 * map name calls that function while the user types, and it runs the program with the directories
 * gathered so far.
 */
#include "completions/fish_completion.h"

#include "completions/argument_completion.h"

namespace {

// The catalogue's names for a map argument, listed by the program on the
// line under the game directories given before the token being completed.
// Its arms (@DIRECTORY_ARMS@) come from the table's game-directory row.
constexpr const char* kMapsFunction = R"sh(
function __fstarter_maps --description "the map names fstarter --list-maps lists"
    set -l tokens (commandline -opc)
    set -l directories
    set -l i 2
    while test $i -le (count $tokens)
        set -l word $tokens[$i]
        switch $word
@DIRECTORY_ARMS@        end
        set i (math $i + 1)
    end
    set directories (string replace -r -- '^~' $HOME $directories)
    set -l program (string replace -r -- '^~' $HOME $tokens[1])
    $program $directories --list-maps 2>/dev/null | string split -f1 \t
end

# The program takes no operands: only what an option takes is offered.
complete -c fstarter -f
)sh";

// A word single-quoted for fish, where \ escapes ' and itself.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string Arguments(const OptionDescription& option) {
  switch (CompletionOf(option)) {
    case ArgumentCompletion::kWords: {
      std::string words;
      // fish splits the -a string at spaces, so a word that held one would be offered as two.
      for (const std::string& word : WordsOf(option)) words += (words.empty() ? "" : " ") + word;
      return " -x -a " + Quoted(words);
    }
    case ArgumentCompletion::kDirectory:
      return " -x -a '(__fish_complete_directories)'";
    case ArgumentCompletion::kFile:
      // The script's opening `complete -c fstarter -f` turns file names off; -F brings them back
      // for this option. The -x of the other cases means -r with -f.
      return " -r -F";
    case ArgumentCompletion::kCommand:
      return " -x -a '(__fish_complete_command)'";
    case ArgumentCompletion::kHost:
      return " -x -a '(__fish_print_hostnames)'";
    case ArgumentCompletion::kMapName:
      return " -x -a '(__fstarter_maps)'";
    case ArgumentCompletion::kText:
      return " -x";
    case ArgumentCompletion::kNone:
      break;
  }
  return "";
}

// commandline -o gives the tokens unquoted; a leading ~ is still to expand.
std::string DirectoryArms(const OptionDescription& option) {
  const std::string name = std::string("--") + option.name;
  std::string separate = name;
  std::string glued;
  if (option.letter != 0) {
    const std::string letter = std::string("-") + option.letter;
    separate += " " + letter;
    // `string sub` counts from 1, so -s 3 drops the dash and the letter: with letter C, "-C/games"
    // gives "/games".
    glued += "            case '" + letter + "?*'\n" +
             "                set -a directories -C (string sub -s 3 -- $word)\n";
  }
  // The separate form steps i onto the value, so that the value is not itself matched as an
  // option; `set -q` covers an option that is the last token. In the glued form "=?*" asks for at
  // least one character after the equals sign.
  return "            case " + separate +
         "\n"
         "                set i (math $i + 1)\n"
         "                set -q tokens[$i]; and set -a directories -C $tokens[$i]\n" +
         glued + "            case '" + name + "=?*'\n" +
         "                set -a directories -C (string replace -- " + name + "= '' $word)\n";
}

}  // namespace

std::string FishCompletion(const std::vector<OptionDescription>& table) {
  std::string text = "# fish completion for fstarter: " + std::string(kGeneratedNotice) + "\n";
  std::string directoryArms;
  std::string lines;
  for (const OptionDescription& option : table) {
    if (IsGameDirectory(option)) directoryArms = DirectoryArms(option);
    lines += "complete -c fstarter";
    if (option.letter != 0) lines += std::string(" -s ") + option.letter;
    lines += std::string(" -l ") + option.name + Arguments(option) + " -d " + Quoted(option.help);
    lines += "\n";
  }
  std::string maps = kMapsFunction;
  const std::string_view marker = "@DIRECTORY_ARMS@";
  // The marker has to stay in kMapsFunction: without it find gives npos and replace throws
  // std::out_of_range. With no game-directory row the arms are empty and the marker just vanishes.
  maps.replace(maps.find(marker), marker.size(), directoryArms);
  return text + maps + lines;
}
