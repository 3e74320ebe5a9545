// What the shell completions offer for an option's argument, read off its
// row of the option table (app/options.h), so that a new row completes
// without a word written here: a row listing its words offers them; else
// the argument's name in the usage says what it is, as it tells the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/option_table.h"

enum class ArgumentCompletion {
  kNone,       // no argument
  kText,       // any text (a number, a port): nothing to offer
  kWords,      // one of the row's words
  kDirectory,  // DIR
  kFile,       // FILE: a file of any kind, or a folder on the way to one
  kCommand,    // COMMAND, looked up on PATH
  kHost,       // HOST[:PORT], the host part
  kMapName,    // NAME: a map of the catalogue, as --list-maps lists it
};

ArgumentCompletion CompletionOf(const OptionDescription& option);

// The row's words, in its order.
std::vector<std::string> WordsOf(const OptionDescription& option);

// The row of the game directory (-C, --directory): the catalogue is listed
// under the directories it names on the line, as the program would list it.
bool IsGameDirectory(const OptionDescription& option);

// The first line of each file, after the line a shell needs first.
inline constexpr std::string_view kGeneratedNotice =
    "made at build time from fstarter's option table (tools/write_completions); do not edit";
