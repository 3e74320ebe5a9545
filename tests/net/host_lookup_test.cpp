// The host's look-up in its child process, with the resolver seam standing
// in for the system's resolver (no test asks the machine's): every address
// in the resolver's order, its words when it has none, a dotted address at
// once, and a resolver that never answers holding up nothing.
#include "net/host_lookup.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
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

void Handler(int) {}

// What the resolver finds in the child: the handlers that are not the
// default, the signals ignored and blocked, and the descriptors open.
std::string ChildState() {
  std::string text;
  for (int number = 1; number < 65; ++number) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_IGN)
      text += " ignored " + std::to_string(number);
    else if (action.sa_handler != SIG_DFL)
      text += " handled " + std::to_string(number);
  }
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  if (sigismember(&blocked, SIGUSR1) == 1) text += " blocked";
  int open = 0;
  for (int fd = 0; fd < 1024; ++fd) open += fcntl(fd, F_GETFD) >= 0 ? 1 : 0;
  return text + " open " + std::to_string(open);
}

// The child answers with its own state: no handler of the parent's left
// (its terminal restore and signal pipe), the parent's ignored signal still
// ignored, nothing blocked, and nothing open but the standard three and the
// pipe, although the parent had a socket open without close-on-exec.
TEST_F(HostLookupTest, TheChildKeepsNoHandlerNorDescriptorOfTheParents) {
  struct sigaction handled {};
  handled.sa_handler = Handler;
  struct sigaction before[3];
  sigaction(SIGTERM, &handled, &before[0]);
  sigaction(SIGALRM, &handled, &before[1]);
  signal(SIGUSR2, SIG_IGN);
  sigset_t usr1, old;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &old);
  const int leaked = socket(AF_INET, SOCK_DGRAM, 0);
  SetResolver([](const std::string&) { return Ipv4Lookup{{}, ChildState()}; });
  HostLookup lookup("dukehost");
  const std::optional<Ipv4Lookup> answer = AnswerOf(lookup);
  close(leaked);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  signal(SIGUSR2, SIG_DFL);
  sigaction(SIGTERM, &before[0], nullptr);
  sigaction(SIGALRM, &before[1], nullptr);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->error, " ignored " + std::to_string(SIGUSR2) + " open 4");
}

}  // namespace
