// What a host does beside its menu, as the top layer registers it: the LAN
// answer is background work from its start until it ends, saying what the
// menu shows at each query; a join, a dry run and a machine that does not
// host register nothing. The router is left alone here (the command line
// alone asks for it; tests/net/router_mapper_test.cpp asks a real one).
#include "app/host_background.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "console/background_work.h"
#include "match/match_settings.h"
#include "support/temp_game_dir.h"

namespace {

LaunchOptions Hosting(int port) {
  LaunchOptions options;
  options.network.role = NetworkSettingsRecord::Host;
  options.network.port = port;
  return options;
}

// A match port whose next one is free on this machine.
int FreeAnswerPort() {
  for (int port = 30000 + getpid() % 20000; port < 64000; port += 11) {
    LanAnswerer probe([] { return LanAnswer{}; });
    if (probe.Open(port)) return port;
  }
  return 0;
}

TEST(HostBackground, TheLanAnswerIsServedFromStartUntilTheEndWithTheMenusFacts) {
  TempGameDir dir;
  const int port = FreeAnswerPort();
  ASSERT_NE(port, 0);
  {
    const HostBackground host(Hosting(port));
    ASSERT_EQ(BackgroundWorks().size(), 1u) << "the answer, and no router asked";
    MatchSettings.OptionValue[kPlayersItem] = 6;
    MatchSettings.PlayerName = "Duke";
    MatchSettings.SelectedMap = "CTF.MAP";
    const int finder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port + 1));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto query = LanQuery(42);
    sendto(finder, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    std::vector<BackgroundWatch> watches;
    BackgroundWorks().front()->Watch(watches);
    ASSERT_EQ(watches.size(), 1u);
    pollfd ready{watches.front().descriptor, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 2000), 1);
    BackgroundWorks().front()->Serve(0);
    std::vector<std::uint8_t> buffer(256);
    pollfd answered{finder, POLLIN, 0};
    ASSERT_EQ(poll(&answered, 1, 2000), 1);
    const ssize_t got = recv(finder, buffer.data(), buffer.size(), 0);
    close(finder);
    ASSERT_GT(got, 0);
    buffer.resize(static_cast<std::size_t>(got));
    const std::optional<LanAnswer> answer = ReadLanAnswer(buffer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, (LanAnswer{42, answer->hostId, port, 1, 6, "Duke", "CTF.MAP"}));
  }
  EXPECT_TRUE(BackgroundWorks().empty()) << "taken off when the host's scope ends";
}

TEST(HostBackground, NothingIsRegisteredButForAHostThatRunsForReal) {
  TempGameDir dir;
  const int port = FreeAnswerPort();
  LaunchOptions dryRun = Hosting(port);
  dryRun.dryRun = true;
  LaunchOptions joining;
  joining.network = {NetworkSettingsRecord::Join, "10.0.0.2", port};
  for (const LaunchOptions& options : {dryRun, joining, LaunchOptions{}}) {
    HostBackground host(options);
    EXPECT_TRUE(BackgroundWorks().empty());
    EXPECT_FALSE(host.WithAdvice(options).routerAdvice) << "no router, no advice of it";
  }
}

}  // namespace
