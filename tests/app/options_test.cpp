// Reading the command line: what each option becomes, before anything is
// done with it. The messages themselves are checked on the built program
// (e2e/options_test.cpp); here, which text wins and what is read.
#include "app/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

ParsedCommandLine Parse(std::vector<std::string> words, const char* dosBoxFromEnvironment) {
  words.insert(words.begin(), "fstarter");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data(), dosBoxFromEnvironment);
}

TEST(ParseCommandLine, WhatTheLaunchIsHandedAndWhereTheDosBoxCommandComesFrom) {
  struct Case {
    std::vector<std::string> words;
    const char* environment;  // FSTARTER_DOSBOX, or null when not set
    LaunchOptions expected;
  };
  const auto launch = [](bool dryRun, std::string dosbox, NetworkSettingsRecord network) {
    LaunchOptions options;
    options.dryRun = dryRun;
    options.dosBoxCommand = std::move(dosbox);
    options.network = std::move(network);
    return options;
  };
  using Role = NetworkSettingsRecord;
  const std::vector<Case> cases = {
      {{}, nullptr, launch(false, "", {})},
      {{}, "/opt/box", launch(false, "/opt/box", {})},
      {{"--dosbox=mybox"}, "/opt/box", launch(false, "mybox", {})},  // the option wins
      {{"--dosbox", ""}, "/opt/box", launch(false, "", {})},         // even when empty
      {{"--dry-run"}, nullptr, launch(true, "", {})},
      {{"--host"}, nullptr, launch(false, "", {Role::Host, "", 21213})},
      {{"--host", "--port=30000"}, nullptr, launch(false, "", {Role::Host, "", 30000})},
      {{"--join", "duke-box.lan:30000", "--dry-run"},
       nullptr,
       launch(true, "", {Role::Join, "duke-box.lan", 30000})},
      {{"--port", "30000", "--join=10.0.0.1"},
       "x",
       launch(false, "x", {Role::Join, "10.0.0.1", 30000})},
  };
  for (const Case& c : cases) {
    const std::string words = ::testing::PrintToString(c.words);
    const ParsedCommandLine parsed = Parse(c.words, c.environment);
    ASSERT_EQ(parsed.usageError, "") << words;
    const LaunchOptions& read = parsed.options.launch;
    EXPECT_EQ(read.dryRun, c.expected.dryRun) << words;
    EXPECT_EQ(read.dosBoxCommand, c.expected.dosBoxCommand) << words;
    EXPECT_EQ(read.network.role, c.expected.network.role) << words;
    EXPECT_EQ(read.network.host, c.expected.network.host) << words;
    EXPECT_EQ(read.network.port, c.expected.network.port) << words;
  }
}

TEST(ParseCommandLine, DirectoriesInTheirOrderAndTheWidthAsANumber) {
  const ParsedCommandLine parsed =
      Parse({"-C", "a", "--show-map", "ROOM", "--directory=b", "--width=40", "-Cc"}, nullptr);
  ASSERT_EQ(parsed.usageError, "");
  EXPECT_EQ(parsed.options.directories, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(parsed.options.showMap, std::optional<std::string>("ROOM"));
  EXPECT_EQ(parsed.options.width, std::optional<int>(40));
  EXPECT_FALSE(Parse({"--show-map", "ROOM"}, nullptr).options.width.has_value());
}

// Which words a wrong command line gets when more than one thing is wrong,
// and that --help and --version answer over what they would not.
TEST(ParseCommandLine, TheFirstThingWrongIsTheOneReported) {
  const std::string tryHelp = "Try 'fstarter --help'.\n";
  struct Case {
    std::vector<std::string> words;
    std::string error;  // "" for none
  };
  const std::vector<Case> cases = {
      {{"--help", "--port=x", "--width=3"}, ""},
      {{"--version", "--host", "--join=h"}, ""},
      {{"--help", "--bogus"}, "fstarter: unknown option '--bogus'\n" + tryHelp},
      {{"--help", "stray"}, "fstarter: unexpected argument 'stray'\n" + tryHelp},
      // A rule of the table before any text is read.
      {{"--port=x"}, "fstarter: --port goes with --host, --join, --again, --lan or --find\n"},
      {{"--show-map=R", "--width=x", "--dry-run"},
       "fstarter: --dry-run and --show-map cannot be used together\n"},
      {{"--join=h", "--port=x"}, "fstarter: port 'x' is not a number from 1 to 65535\n"},
      {{"--show-map=R", "--width=7"}, "fstarter: width '7' is not a number from 8 to 1000\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.words, nullptr).usageError, c.error) << ::testing::PrintToString(c.words);
  }
}

}  // namespace

// --help on an 80-column terminal: no line wraps, whatever rows the option
// table gains, and every option still has its line.
TEST(UsageText, EveryLineFitsEightyColumnsAndEveryOptionIsThere) {
  const std::string usage = UsageText();
  std::size_t start = 0;
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
  }
  EXPECT_EQ(start, usage.size()) << "the usage ends without a newline";
  for (const OptionDescription& option : OptionTable()) {
    EXPECT_NE(usage.find("--" + std::string(option.name)), std::string::npos) << option.name;
  }
}

namespace {

// --find takes only the port and the wait, --lan is a join without a host
// yet, and a host asks its router unless --no-router.
TEST(ParseCommandLine, TheLanSearchAndTheRouterOptions) {
  const ParsedCommandLine host = Parse({"--host"}, nullptr);
  EXPECT_TRUE(host.options.launch.mapOnRouter);
  EXPECT_FALSE(Parse({"--host", "--no-router"}, nullptr).options.launch.mapOnRouter);
  EXPECT_FALSE(Parse({"--join", "10.0.0.1"}, nullptr).options.launch.mapOnRouter);
  const ParsedCommandLine lan = Parse({"--lan", "--port=30000", "--wait=9"}, nullptr);
  ASSERT_EQ(lan.usageError, "");
  EXPECT_EQ(lan.options.launch.network.role, NetworkSettingsRecord::Join);
  EXPECT_TRUE(lan.options.launch.network.fromLan);
  EXPECT_EQ(lan.options.launch.network.host, "");
  EXPECT_EQ(lan.options.launch.network.port, 30000);
  EXPECT_EQ(lan.options.launch.network.waitSeconds, 9);
  const ParsedCommandLine find = Parse({"--find"}, nullptr);
  EXPECT_TRUE(find.options.find);
  EXPECT_EQ(find.options.findPort, 21213);
  EXPECT_EQ(find.options.findWaitSeconds, 1);
  const ParsedCommandLine longer = Parse({"--find", "--port=80", "--wait=5"}, nullptr);
  ASSERT_EQ(longer.usageError, "") << "any port a host was told";
  EXPECT_EQ(longer.options.findPort, 80);
  EXPECT_EQ(longer.options.findWaitSeconds, 5);
  const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
      {{"--no-router"}, "fstarter: --no-router goes with --host\n"},
      {{"--lan", "--join=10.0.0.1"}, "fstarter: --lan and --join cannot be used together\n"},
      {{"--lan", "--host"}, "fstarter: --lan and --host cannot be used together\n"},
      {{"--find", "--host"}, "fstarter: --host and --find cannot be used together\n"},
      {{"--find", "--players=4"}, "fstarter: --players and --find cannot be used together\n"},
      {{"--find", "--wait=0"}, "fstarter: wait '0' is not a number of seconds from 1 to 3600\n"},
      {{"--find", "--port=65536"}, "fstarter: port '65536' is not a number from 1 to 65535\n"},
  };
  for (const auto& [words, error] : wrong) {
    EXPECT_EQ(Parse(words, nullptr).usageError, error) << ::testing::PrintToString(words);
  }
}

}  // namespace
