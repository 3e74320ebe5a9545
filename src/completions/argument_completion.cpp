/*
 * Sorts an option's argument into a kind of completion by its table row alone, and splits the
 * row's word list for the generators that print it.
 */
#include "completions/argument_completion.h"

#include <cstring>

#include "dos/blank_separated.h"

ArgumentCompletion CompletionOf(const OptionDescription& option) {
  if (option.argument == nullptr) return ArgumentCompletion::kNone;
  // Listed words win over the argument's name. An empty list, not a null one, means none, as the
  // first character is read unchecked.
  if (option.words[0] != '\0') return ArgumentCompletion::kWords;
  const std::string_view argument = option.argument;
  if (argument == "DIR") return ArgumentCompletion::kDirectory;
  if (argument == "FILE") return ArgumentCompletion::kFile;
  if (argument == "COMMAND") return ArgumentCompletion::kCommand;
  if (argument == "HOST[:PORT]") return ArgumentCompletion::kHost;
  if (argument == "NAME") return ArgumentCompletion::kMapName;
  return ArgumentCompletion::kText;
}

std::vector<std::string> WordsOf(const OptionDescription& option) {
  std::vector<std::string> words;
  for (const std::string_view word : BlankSeparated(option.words)) words.emplace_back(word);
  return words;
}

bool IsGameDirectory(const OptionDescription& option) {
  return std::strcmp(option.name, "directory") == 0;
}
