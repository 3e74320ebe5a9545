// The words a row's argument is one of: the table and the usage agree on
// them, and each shell's completion offers them. The real table's rows are
// checked through the built files (completions_test.sh); here a table made
// for the test has a row with words, so their way through the three
// generators is tried whatever rows the real one has.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "completions/argument_completion.h"
#include "completions/bash_completion.h"
#include "completions/fish_completion.h"
#include "completions/zsh_completion.h"
#include "support/required_tool.h"

namespace {

// A row whose usage shows alternatives ("--type=dm|coop|olddm") lists them
// as its words, and only a row that takes an argument has words: a row
// added without them would complete nothing.
TEST(OptionWords, TheUsageAndTheWordsAgree) {
  for (const OptionDescription& option : OptionTable()) {
    const std::string shown = option.argument != nullptr ? option.argument : "";
    std::string expected = shown.find('|') != std::string::npos ? shown : "";
    for (char& c : expected) c = c == '|' ? ' ' : c;
    EXPECT_EQ(option.words, expected) << option.name;
  }
}

std::string Output(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  std::string text;
  char buffer[512];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    text.append(buffer, got);
  pclose(pipe);
  return text;
}

class CompletionOfWords : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("fstarter-words-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A quote and a colon in the help, as the real rows have, must not break
  // any shell's quoting.
  const std::vector<OptionDescription> table_ = {
      {"help", 'h', nullptr, "show this help and exit", ""},
      {"type", 't', "dm|coop|olddm", "the match's type: dm, coop or olddm", "dm coop olddm"},
  };
  std::filesystem::path dir_;
};

TEST_F(CompletionOfWords, BashOffersTheWordsInEachWayTheArgumentIsWritten) {
  if (!OnPath("bash")) return MissingTool("bash", "apt-get install bash");
  const std::string file = Write("fstarter", BashCompletion(table_));
  struct Case {
    const char* words;  // COMP_WORDS after "fstarter", the last being completed
    const char* offered;
  };
  for (const Case& c :
       {Case{"--type =", "dm coop olddm"}, Case{"--type = co", "coop"}, Case{"--type o", "olddm"},
        Case{"--type=d", "--type=dm"}, Case{"-t \"\"", "dm coop olddm"}, Case{"-tc", "-tcoop"}}) {
    const std::string script = "source " + file + "; compopt() { :; }; COMP_WORDS=(fstarter " +
                               c.words +
                               "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _fstarter; "
                               "echo \"${COMPREPLY[*]}\"";
    EXPECT_EQ(Output("bash --norc -c '" + script + "'"), std::string(c.offered) + "\n") << c.words;
  }
}

TEST_F(CompletionOfWords, ZshAndFishLoadTheRowAndFishOffersItsWords) {
  for (const char* shell : {"zsh", "fish"}) {
    if (!OnPath(shell))
      return MissingTool(shell, "scripts/install-deps, Debian package of its name");
  }
  const std::string zsh = Write("_fstarter", ZshCompletion(table_));
  EXPECT_EQ(Output("zsh -fc 'autoload -U compinit; compinit -D; source " + zsh +
                   "; print $_comps[fstarter]'"),
            "_fstarter\n");
  const std::string fish = Write("fstarter.fish", FishCompletion(table_));
  EXPECT_EQ(Output("fish -c 'source " + fish + "; complete -C \"fstarter --type=\"' | cut -f1"),
            "--type=coop\n--type=dm\n--type=olddm\n");
}

}  // namespace
