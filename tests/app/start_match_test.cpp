// The match the menu starts with under --again: the record's network role
// serves only when the command line gives none of its own.
#include "app/start_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ResolveStartMatch, TheCommandLinesRoleWinsOverTheRecordedOne) {
  using Role = NetworkSettingsRecord;
  RecordedMatch recorded;
  recorded.match.players = 5;
  recorded.network = {Role::Host, "", 30000};
  struct Case {
    const char* what;
    NetworkSettingsRecord given;
    NetworkSettingsRecord expected;
    bool fromRecord;
  };
  const std::vector<Case> cases = {
      {"no role given: the record's", {}, {Role::Host, "", 30000}, true},
      {"--join given", {Role::Join, "10.0.0.1", 21213}, {Role::Join, "10.0.0.1", 21213}, false},
      {"--host given", {Role::Host, "", 25000}, {Role::Host, "", 25000}, false},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.again = true;
    options.launch.network = c.given;
    const StartMatchOutcome outcome = ResolveStartMatch(options, recorded);
    EXPECT_EQ(outcome.error, "") << c.what;
    EXPECT_EQ(outcome.network.role, c.expected.role) << c.what;
    EXPECT_EQ(outcome.network.host, c.expected.host) << c.what;
    EXPECT_EQ(outcome.network.port, c.expected.port) << c.what;
    EXPECT_EQ(outcome.start.networkFromRecord, c.fromRecord) << c.what;
    EXPECT_EQ(outcome.start.values.players, 5) << c.what;  // the rest of the record still serves
  }
}

}  // namespace
