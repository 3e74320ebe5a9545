/*
 * Sorts an option's table row into the kind of completion its argument gets, and splits the row's
 * word list.
 */
#include "completions/argument_completion.h"

#include <algorithm>
#include <cstring>

ArgumentCompletion CompletionOf(const OptionDescription& option) {
  if (option.argument == nullptr) return ArgumentCompletion::kNone;
  // Tested before the argument's name, so a row with words offers them even when its argument is
  // called NAME.
  if (option.words[0] != '\0') return ArgumentCompletion::kWords;
  const std::string_view argument = option.argument;
  if (argument == "DIR") return ArgumentCompletion::kDirectory;
  if (argument == "COMMAND") return ArgumentCompletion::kCommand;
  if (argument == "HOST[:PORT]") return ArgumentCompletion::kHost;
  if (argument == "NAME") return ArgumentCompletion::kMapName;
  return ArgumentCompletion::kText;
}

std::vector<std::string> WordsOf(const OptionDescription& option) {
  std::vector<std::string> words;
  const std::string_view all = option.words;
  for (std::size_t start = 0; start < all.size();) {
    // Without a further blank, find gives npos and min cuts it to the end, so "a  b" yields "a",
    // an empty piece that is skipped, and "b".
    const std::size_t blank = std::min(all.find(' ', start), all.size());
    if (blank > start) words.emplace_back(all.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

bool IsGameDirectory(const OptionDescription& option) {
  return std::strcmp(option.name, "directory") == 0;
}
