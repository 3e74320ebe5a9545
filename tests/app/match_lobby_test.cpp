// The lobby as the program's top layer wires it in, on real sockets on
// loopback: a host's lobby served by the waits' turns, a joiner that says
// hello is on the host's panel with its address and counted for a search of
// the LAN, and gone from both once it closes; a joiner's lobby follows a
// host's into the menu.
#include "app/match_lobby.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "console/background_work.h"
#include "match/match_settings.h"
#include "net/lan_answer.h"
#include "net/lobby_protocol.h"
#include "net/seams.h"
#include "support/headless_dosbox.h"
#include "support/temp_game_dir.h"

namespace {

// Turns of the waits, until `done` or a few seconds have passed.
template <typename Done>
bool ServeUntil(Done done) {
  for (int turn = 0; turn < 300 && !done(); ++turn) WaitOnBackgroundWork(10);
  return done();
}

TEST(MatchLobby, TheHostsPanelAndTheLanAnswerCountWhoIsIn) {
  TempGameDir dir;
  SetStartValues();
  MatchSettings.PlayerName = "Duke";
  SetLobbyOnAnyPort(true);
  MatchLobby lobby;
  NetworkSettingsRecord host;
  host.role = NetworkSettingsRecord::Host;
  ASSERT_EQ(lobby.Start(host), "");
  ASSERT_NE(lobby.Host(), nullptr);
  EXPECT_EQ(lobby.Heading("Hosting"), "Hosting\n1 player in: Duke");
  EXPECT_EQ(PlayersInNow(), 1);

  const int bob = LoopbackTcpConnection(lobby.Host()->Port());
  ASSERT_GE(bob, 0);
  const auto hello = EncodeLobbyMessage(LobbyHello{"Bob", true});
  ASSERT_EQ(write(bob, hello.data(), hello.size()), static_cast<ssize_t>(hello.size()));
  ASSERT_TRUE(ServeUntil([&] { return PlayersInNow() == 2; }));
  const std::string heading = lobby.Heading("Hosting");
  EXPECT_TRUE(heading.starts_with("Hosting\n2 players in: Duke, Bob\n Bob 127.0.0.1:")) << heading;
  EXPECT_TRUE(heading.ends_with("\nNo. of Players (2) reached")) << heading;
  close(bob);
  EXPECT_TRUE(ServeUntil([&] { return PlayersInNow() == 1; }));
}

TEST(MatchLobby, AJoinersMenuFollowsTheHosts) {
  TempGameDir dir;
  SetStartValues();
  MatchSettings.PlayerName = "Duke";
  SetLobbyOnAnyPort(true);
  MatchLobby hostLobby;
  NetworkSettingsRecord host;
  host.role = NetworkSettingsRecord::Host;
  ASSERT_EQ(hostLobby.Start(host), "");
  MatchSettings.OptionValue[kPlayersItem] = 5;  // the host's menu, which the joiner's is too
  MatchLobby joinerLobby;
  NetworkSettingsRecord join;
  join.role = NetworkSettingsRecord::Join;
  join.host = "127.0.0.1";
  join.port = hostLobby.Host()->Port();
  ASSERT_EQ(joinerLobby.Start(join), "");
  ASSERT_TRUE(ServeUntil([&] { return joinerLobby.SettingsFromHost(); }));
  // One process, one MatchSettings: the joiner's name is the host's too.
  EXPECT_EQ(joinerLobby.Heading("Joining"),
            "Joining\nSettings from Duke at 127.0.0.1:" + std::to_string(join.port) +
                "\n2 players in: Duke, Duke");
  EXPECT_EQ(MatchSettings.OptionValue[kPlayersItem], 5);
  EXPECT_EQ(joinerLobby.LaunchLines().find("no lobby"), std::string::npos);
}

// DOSBox's server holds 16 players, its host's own included: a join no
// server answered while 15 joiners were in the lobby is told why that may be.
TEST(MatchLobby, AJoinThatNoServerAnsweredWithFifteenJoinersInSaysTheServerIsFull) {
  EXPECT_EQ(ServerFullWords(0), "");
  EXPECT_EQ(ServerFullWords(14), "");
  EXPECT_EQ(ServerFullWords(15),
            "fstarter: the host's lobby has 15 joiners: its IPX server, which holds 16 players, is "
            "probably full\n");
  EXPECT_NE(ServerFullWords(31).find("31 joiners"), std::string::npos);
}

}  // namespace
