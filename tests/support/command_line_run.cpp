/*
 * Takes a list of words through parsing, carrying out and then the launch, and reads match values
 * back from screen memory as one string. The two halves share no state here: a test runs first and
 * then reads the screen it has. Values are found through ItemRow, so the reader follows the menu
 * items' rows.
 */
#include "support/command_line_run.h"

#include "app/apply_command_line.h"
#include "app/options.h"
#include "app/run_fstarter.h"
#include "console/screen_memory.h"
#include "match/match_settings.h"
#include "screens/main_screen.h"
#include "support/screen_text.h"

namespace {

// The text inside the last brackets of the row, without its blanks.
std::string LastBracketed(const ScreenMemoryRecord& screen, int row) {
  const std::string text = ScreenText(screen, row, 18, 62);
  // A row without a closed bracket gives "?", which tells it from brackets that hold just blanks
  // and give an empty string.
  const std::size_t open = text.rfind('[');
  const std::size_t close = open == std::string::npos ? open : text.find(']', open);
  if (close == std::string::npos) return "?";
  std::string inside = text.substr(open + 1, close - open - 1);
  while (!inside.empty() && inside.front() == ' ') inside.erase(0, 1);
  while (!inside.empty() && inside.back() == ' ') inside.pop_back();
  return inside;
}

}  // namespace

int RunCommandLine(std::vector<std::string> words) {
  words.insert(words.begin(), "fstarter");
  std::vector<char*> argv;
  // These pointers lead into the strings of words, so words must not grow or change until the
  // parsing is done.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const CommandLineOutcome outcome =
      ApplyCommandLine(ParseCommandLine(static_cast<int>(words.size()), argv.data(), nullptr));
  if (outcome.endStatus) return *outcome.endStatus;
  return RunFstarter(outcome.launch);
}

std::string DrawnMatch(const ScreenMemoryRecord& screen) {
  std::string text;
  for (int item = kPlayersItem; item <= kMonstersItem; ++item) {
    text += LastBracketed(screen, ItemRow[item]) + " ";
  }
  for (int item = kRespawnMonstersItem; item <= kOldDukeMatchItem; ++item) {
    text += LastBracketed(screen, ItemRow[item]) == "X" ? "X" : "_";
    if (item == kRespawnAllItem || item == kOldDukeMatchItem) text += " ";
  }
  return text + LastBracketed(screen, ItemRow[kUserMapLine]);
}
