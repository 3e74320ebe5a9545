// --port and --wait with --again: where the line names no role, they change
// the recorded match's, by the rules of its role, as they would with that
// role on the line; where the record has no role for them, one line says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/start_match.h"

namespace {

ParsedCommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "fstarter");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  optind = 0;
  return ParseCommandLine(static_cast<int>(words.size()), argv.data(), nullptr);
}

RecordedMatch Recorded(NetworkSettingsRecord::Role role) {
  RecordedMatch match;
  match.directory = "/games/duke";
  match.network.role = role;
  if (role == NetworkSettingsRecord::Join) match.network.host = "192.0.2.7";
  return match;
}

TEST(AgainNetwork, PortAndWaitChangeTheRecordedRolesMatch) {
  struct Case {
    std::vector<std::string> words;
    NetworkSettingsRecord::Role recorded;
    std::string error;  // of the resolve; "" when it takes them
    int port = kDefaultIpxPort;
    int wait = kDefaultJoinWait;
  };
  const bool root = geteuid() == 0;
  const std::vector<Case> cases = {
      {{"--again", "--wait=600"}, NetworkSettingsRecord::Join, "", kDefaultIpxPort, 600},
      {{"--again", "--port=4000", "--wait=5"}, NetworkSettingsRecord::Join, "", 4000, 5},
      {{"--again", "--port=80"}, NetworkSettingsRecord::Join, "", 80},
      {{"--again", "--port=4000"}, NetworkSettingsRecord::Host, "", 4000},
      {{"--again", "--port=80"},
       NetworkSettingsRecord::Host,
       root ? "" : "fstarter: port '80' is not a number from 1024 to 65535\n",
       root ? 80 : kDefaultIpxPort},
      {{"--again", "--wait=5"},
       NetworkSettingsRecord::Host,
       "fstarter: --wait goes with --join, or --again where the match recorded joins\n"},
      {{"--again", "--wait=0"},
       NetworkSettingsRecord::Join,
       "fstarter: wait '0' is not a number of seconds from 1 to 3600\n"},
      {{"--again", "--port=4000"},
       NetworkSettingsRecord::None,
       "fstarter: --port goes with --host or --join, or --again where the match recorded hosts "
       "or joins\n"},
  };
  for (const Case& c : cases) {
    const std::string what = c.words[1] + (c.words.size() > 2 ? " " + c.words[2] : "");
    const ParsedCommandLine parsed = Parse(c.words);
    ASSERT_EQ(parsed.usageError, "") << what;
    const StartMatchOutcome outcome = ResolveStartMatch(parsed.options, Recorded(c.recorded));
    EXPECT_EQ(outcome.error, c.error) << what;
    if (!c.error.empty()) continue;
    EXPECT_EQ(outcome.network.role, c.recorded) << what;
    EXPECT_EQ(outcome.network.port, c.port) << what;
    EXPECT_EQ(outcome.network.waitSeconds, c.wait) << what;
  }
  // Without --again they still need a role on the line.
  EXPECT_EQ(Parse({"--wait=5"}).usageError,
            "fstarter: --wait goes with --join, --again, --lan or --find\n");
  EXPECT_EQ(Parse({"--host", "--again", "--wait=5"}).usageError,
            "fstarter: --wait goes with --join\n");
}

}  // namespace
