// The host's look-up in its child process, with the resolver seam standing
// in for the system's resolver (no test asks the machine's): every address
// in the resolver's order, its words when it has none, a dotted address at
// once, and a resolver that never answers holding up nothing.
#include "net/host_lookup.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/seams.h"
#include "support/program_state.h"

namespace {

using std::chrono::milliseconds;

std::uint32_t Dotted(const char* text) {
  in_addr address{};
  inet_pton(AF_INET, text, &address);
  return address.s_addr;
}

// The answer, waited for at most 10 s in turns.
std::optional<Ipv4Lookup> AnswerOf(HostLookup& lookup) {
  for (int turn = 0; turn < 100; ++turn) {
    if (auto answer = lookup.Answer(100)) return answer;
  }
  return std::nullopt;
}

class HostLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(HostLookupTest, TheChildsAnswerIsEveryAddressOrTheResolversWords) {
  struct Case {
    const char* host;
    Ipv4Lookup resolved;
  };
  const std::vector<Case> cases = {
      {"dukehost", {{Dotted("10.0.0.3"), Dotted("10.0.0.2"), Dotted("192.168.1.20")}, ""}},
      {"one.lan", {{Dotted("255.255.255.254")}, ""}},
      {"nowhere.invalid", {{}, "Name or service not known"}},
  };
  for (const Case& c : cases) {
    SetResolver([&c](const std::string& host) {
      return host == c.host ? c.resolved : Ipv4Lookup{{}, "asked for " + host};
    });
    HostLookup lookup(c.host);
    const std::optional<Ipv4Lookup> answer = AnswerOf(lookup);
    ASSERT_TRUE(answer.has_value()) << c.host;
    EXPECT_EQ(answer->addresses, c.resolved.addresses) << c.host;
    EXPECT_EQ(answer->error, c.resolved.error) << c.host;
  }
}

TEST_F(HostLookupTest, ADottedAddressIsAnsweredWithoutTheResolver) {
  SetResolver([](const std::string& host) -> Ipv4Lookup { return {{}, "asked for " + host}; });
  HostLookup lookup("10.0.0.2");
  const std::optional<Ipv4Lookup> answer = lookup.Answer(0);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->addresses, std::vector<std::uint32_t>{Dotted("10.0.0.2")});
  EXPECT_EQ(answer->error, "");
}

// A resolver that never returns: no answer, no wait beyond the one asked
// for, and the child ended with the look-up.
TEST_F(HostLookupTest, AResolverThatNeverAnswersIsLeftBehind) {
  SetResolver([](const std::string&) -> Ipv4Lookup {
    for (;;) pause();
  });
  auto lookup = std::make_unique<HostLookup>("quiet-host.example");
  EXPECT_FALSE(lookup->Answer(0).has_value());
  EXPECT_FALSE(lookup->Answer(50).has_value());
  lookup.reset();  // kills and reaps the child; a child left would hang here
}

}  // namespace
