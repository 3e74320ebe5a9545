// The README a player reads: short, the LAN match near its top, every
// option named there as in the man page and the usage, and every command
// it shows one the program takes.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

std::vector<std::string> Lines(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Whole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// The words of a command as a POSIX shell splits the simple ones a README
// shows: blanks, '...' and "...", and a comment from a blank and '#' on.
std::vector<std::string> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '#' && !inWord) {
      break;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Every line of the README's code blocks whose first word is `fstarter`
// (not its output, "fstarter: ..."), as words.
std::vector<std::vector<std::string>> ReadmeCommands() {
  std::vector<std::vector<std::string>> commands;
  bool inBlock = false;
  for (const std::string& line : Lines(FSTARTER_README)) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, 3, "```") == 0) {
      inBlock = !inBlock;
      continue;
    }
    if (!inBlock) continue;
    std::vector<std::string> words = ShellWords(line);
    if (!words.empty() && words.front() == "fstarter") commands.push_back(words);
  }
  return commands;
}

TEST(Readme, IsShortAndTheLanMatchComesEarly) {
  const std::vector<std::string> lines = Lines(FSTARTER_README);
  ASSERT_FALSE(lines.empty()) << FSTARTER_README;
  EXPECT_LE(lines.size(), 250u);
  std::size_t lan = 0;
  for (std::size_t i = 0; i < lines.size() && lan == 0; ++i) {
    if (lines[i].starts_with("## ") && lines[i].find("LAN") != std::string::npos) lan = i + 1;
  }
  EXPECT_NE(lan, 0u) << "no heading of the LAN match";
  EXPECT_LE(lan, 60u);
}

// Every command the README shows is one the command line takes as written.
TEST(Readme, EveryCommandItShowsPassesTheCommandLine) {
  const std::vector<std::vector<std::string>> commands = ReadmeCommands();
  EXPECT_GE(commands.size(), 3u);
  for (std::vector<std::string> words : commands) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const ParsedCommandLine parsed =
        ParseCommandLine(static_cast<int>(words.size()), argv.data(), nullptr);
    EXPECT_EQ(parsed.usageError, "") << ::testing::PrintToString(words);
  }
}

// Each option of the table, whatever rows it gains, is named in the README,
// in the man page and in --help, in its long form and its letter.
TEST(Readme, TheReadmeTheManPageAndTheUsageNameEveryOption) {
  const std::string readme = Whole(FSTARTER_README);
  const std::string page = Whole(FSTARTER_MAN_PAGE);
  const std::string usage = UsageText();
  ASSERT_FALSE(page.empty()) << FSTARTER_MAN_PAGE;
  const auto named = [](const std::string& text, const std::string& option) {
    return std::regex_search(text, std::regex(option + "(?![A-Za-z0-9-])"));
  };
  // The man page writes each '-' as "\-".
  const auto roff = [](const std::string& option) {
    std::string escaped;
    for (const char c : option) escaped += c == '-' ? std::string("\\\\-") : std::string(1, c);
    return escaped;
  };
  for (const OptionDescription& option : OptionTable()) {
    const std::string name = "--" + std::string(option.name);
    EXPECT_TRUE(named(readme, name)) << name << " is not in " << FSTARTER_README;
    EXPECT_TRUE(named(page, roff(name))) << name << " is not in " << FSTARTER_MAN_PAGE;
    EXPECT_TRUE(named(usage, name)) << name << " is not in --help";
    if (option.letter == 0) continue;
    const std::string letter = "-" + std::string(1, option.letter);
    EXPECT_TRUE(named(readme, letter)) << letter << " is not in " << FSTARTER_README;
    EXPECT_TRUE(named(page, roff(letter))) << letter << " is not in " << FSTARTER_MAN_PAGE;
    EXPECT_TRUE(named(usage, letter)) << letter << " is not in --help";
  }
}

}  // namespace
