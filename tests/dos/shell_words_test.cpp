// The dry run's command line: each word comes back unchanged when the line
// is read by a POSIX shell.
#include "dos/shell_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_game_dir.h"

namespace {

TEST(ShellWords, QuotedOnlyWhereAShellWouldChangeTheWord) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/usr/bin/dosbox", "/usr/bin/dosbox"},
      {"/v1", "/v1"},
      {"maps/50%.MAP", "maps/50%.MAP"},  // % means nothing to a shell
      {"", "''"},
      {"mount c \"/g/duke 3d\"", "'mount c \"/g/duke 3d\"'"},
      {"maps\\E1L1.MAP", "'maps\\E1L1.MAP'"},
      {"it's", "'it'\\''s'"},
      {"~user", "'~user'"},
      {"$HOME;x`id`", "'$HOME;x`id`'"},
      {"a*b?[c]", "'a*b?[c]'"},
      {"#not-a-comment", "'#not-a-comment'"},
      {"tab\there", "'tab\there'"},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(ShellQuoted(word), quoted) << word;
}

// The proof that matters: sh reads the line back into the same words.
TEST(ShellWords, ShellReadsTheLineBackIntoTheSameWords) {
  TempGameDir dir;
  const std::vector<std::string> words = {
      "printf", "[%s]", "mount c \"/g/100% duke\"", "it's", "", "a\\b", "$PATH", "~", "*", "x\ny"};
  const std::string command = ShellLine(words) + " > words.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string expected;
  for (std::size_t i = 2; i < words.size(); ++i) expected += "[" + words[i] + "]";
  EXPECT_EQ(dir.ReadFile("words.txt"), expected);
}

}  // namespace
