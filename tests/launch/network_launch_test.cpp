// The network match at the launch: the host's notice, and the words the
// DOSBox that runs gets for hosting and joining.
#include "launch/network_launch.h"

#include "net/host_advice.h"
#include "net/host_lookup.h"
#include "net/seams.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "match/network_settings.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

TEST(HostNotice, ThePortAndTheCommandForEachAddressTheDefaultRoutesFirst) {
  struct Case {
    std::vector<std::string> addresses;
    int port;
    std::string defaultRoute;
    std::string text;
  };
  const std::string header =
      "fstarter: hosting the network match on UDP port 21213 (open it on this machine's "
      "firewall).\n";
  const std::string internet =
      "Players on the Internet need UDP port 21213 forwarded to this machine on the router. A "
      "player whose firewall lets only answers back in must type the ";
  const std::vector<Case> cases = {
      {{"192.168.1.20"},
       21213,
       "",
       header + "On the other machines, type:\n  fstarter --join 192.168.1.20\n" + internet +
           "line above: this machine answers from that address.\n"},
      {{"192.168.1.20", "10.8.0.2"},
       30000,
       "192.168.1.20",
       "fstarter: hosting the network match on UDP port 30000 (open it on this machine's "
       "firewall).\nOn the other machines, type the line of the address they reach this one "
       "at:\n  fstarter --join 192.168.1.20:30000   (the one to use on this network)\n"
       "  fstarter --join 10.8.0.2:30000\nPlayers on the Internet need UDP port 30000 forwarded "
       "to this machine on the router. A player whose firewall lets only answers back in must "
       "type the first line: this machine answers from that address.\n"},
      {{},
       21213,
       "",
       header + "This machine has no network address but loopback; on this machine only, type:\n"
                "  fstarter --join 127.0.0.1\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostNotice(c.addresses, c.port, c.defaultRoute), c.text);
}

TEST(HostNotice, LocalAddressesAreIpv4WithoutLoopbackTheDefaultRoutesFirst) {
  const std::vector<std::string> addresses = LocalIpv4Addresses();
  const std::string preferred = DefaultRouteAddress();
  if (!preferred.empty() && !addresses.empty()) {
    EXPECT_EQ(addresses.front(), preferred);
  }
  for (const std::string& address : addresses) {
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
    EXPECT_FALSE(address.starts_with("127.")) << address;
  }
}

// A DOS launcher, and a DOSBox stand-in that answers --version as
// `versionLine` and otherwise writes its arguments to dosbox.log.
class NetworkLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    dir.WriteFile("commit.dat", SampleLauncherConfig());
    dir.WriteFile("FSTARTER.INF", "MapPath = \"maps/\"\r\n");
    dir.WriteFile("COMMIT.EXE", "MZ\x90");
    AttachConsoleDevice(&device);
    SetLobbyOnAnyPort(true);  // a host here never meets one the machine runs
  }
  void WriteDosBox(const std::string& versionLine) {
    dir.WriteFile("box", "#!/bin/sh\n[ \"$1\" = --version ] && { echo '" + versionLine +
                             "'; exit 0; }\nfor word; do echo \"$word\"; done > dosbox.log\n");
    chmod((dir.Path() + "/box").c_str(), 0755);
    options.dosBoxCommand = dir.Path() + "/box";
  }
  TempGameDir dir;
  LaunchWatchingKeys device;
  LaunchOptions options;
};

// The notice reaches the normal screen after the hand-over and before
// DOSBox, which starts the server first.
TEST_F(NetworkLaunch, HostShowsTheCommandToJoinThenStartsTheServer) {
  WriteDosBox("dosbox-staging, version 0.81.1");
  options.network = {NetworkSettingsRecord::Host, "", 30000};
  device.Add({keys::F(10)});
  device.atSuspend = [&] { EXPECT_EQ(dir.streams.output, ""); };

  EXPECT_EQ(RunFstarter(options), 0);

  // The lobby's word after the notice: the host alone is in.
  EXPECT_EQ(dir.streams.output, HostNotice(LocalIpv4Addresses(), 30000, DefaultRouteAddress()) +
                                    "1 player in: Tester\n");
  EXPECT_EQ(dir.streams.error, "");
  EXPECT_EQ(dir.ReadFile("dosbox.log"),
            "--set\nipx=true\n-c\nipxnet startserver 30000\n-c\nmount c \"" + CanonicalPath(dir) +
                "\"\n-c\nc:\n-c\nCOMMIT.EXE /v1 /l1 /s1 /tx /c0\n-c\nexit\n");
}

// A join whose host cannot be found: the files are written as every F10
// writes them, DOSBox never starts, and one line names the host.
TEST_F(NetworkLaunch, JoinToAHostThatIsNotFoundEndsWithStatusTwo) {
  WriteDosBox("DOSBox version 0.74-3");
  options.network = {NetworkSettingsRecord::Join, "nowhere.invalid", 21213};
  SetResolver([](const std::string&) { return Ipv4Lookup{{}, "Name or service not known"}; });
  device.Add({keys::F(10)});

  EXPECT_EQ(RunFstarter(options), 2);

  EXPECT_TRUE(dir.streams.error.starts_with("fstarter: ")) << dir.streams.error;
  EXPECT_EQ(dir.streams.error,
            "fstarter: cannot find the host nowhere.invalid: Name or service not known\n");
  EXPECT_NE(dir.ReadFile("commit.dat").find("COMMTYPE = 3\r\n"), std::string::npos);
  EXPECT_FALSE(dir.Exists("dosbox.log"));
  EXPECT_TRUE(device.events.empty());  // the terminal was never handed over
}

// The dry run neither waits for the host nor prints the notice; it shows
// the words DOSBox would get: a join's DOSBox connects to the relay on the
// port F10 tries first, and a line says where the relay connects.
TEST_F(NetworkLaunch, DryRunShowsTheNetworkWordsOfTheDosBoxThatWouldRun) {
  struct Case {
    NetworkSettingsRecord settings;
    std::string versionLine;
    std::string words;
  };
  const NetworkSettingsRecord join{NetworkSettingsRecord::Join, "duke-box.lan", 21213};
  const std::string relayPort = std::to_string(PlannedRelayPorts(join).front());
  const std::vector<Case> cases = {
      {join, "DOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.",
       " -c 'config -set \"ipx ipx=true\"' -c 'ipxnet connect 127.0.0.1 " + relayPort +
           "' -c 'mount c"},
      {{NetworkSettingsRecord::Host, "", 21213},
       "DOSBox-X version 2024.03.01",
       " -set 'ipx ipx=true' -c 'ipxnet startserver 21213' -c 'mount c"},
  };
  for (const Case& c : cases) {
    WriteDosBox(c.versionLine);
    options.network = c.settings;
    options.dryRun = true;
    dir.streams = {};
    device.Add({keys::F(10)});
    EXPECT_EQ(RunFstarter(options), 0);
    EXPECT_NE(dir.streams.output.find(options.dosBoxCommand + c.words), std::string::npos)
        << dir.streams.output;
    EXPECT_EQ(dir.streams.output.find("hosting"), std::string::npos);
    EXPECT_FALSE(dir.Exists("dosbox.log"));
  }
  const std::string joined = [&] {
    options.network = join;
    dir.streams = {};
    device.Add({keys::F(10)});
    EXPECT_EQ(RunFstarter(options), 0);
    return dir.streams.output;
  }();
  EXPECT_NE(
      joined.find("join: DOSBox connects to fstarter's relay on 127.0.0.1:" + relayPort +
                  " (F10 takes the next free port if that one is held)\n"
                  "join: the relay connects to the host's IPX server at duke-box.lan:21213\n"),
      std::string::npos)
      << joined;
}

// The relay takes the port the dry run names, and the next when another
// program holds that one; nothing is sent before the wait.
TEST_F(NetworkLaunch, TheRelayTakesTheDryRunsPortOrTheNextWhenItIsHeld) {
  const NetworkSettingsRecord join{NetworkSettingsRecord::Join, "10.0.0.5", 30000};
  const std::vector<int> ports = PlannedRelayPorts(join);
  ASSERT_GE(ports.size(), 2u);
  EXPECT_EQ(PlannedTunnel(ProgramKind::Dos, join).port, ports[0]);
  EXPECT_EQ(PlannedTunnel(ProgramKind::Dos, join).address, "127.0.0.1");
  {
    const ::NetworkLaunch launch(ProgramKind::Dos, join);
    EXPECT_EQ(launch.Tunnel().port, ports[0]);
    EXPECT_EQ(launch.Tunnel().address, "127.0.0.1");
  }
  // Another program on the first port, on loopback as the relay binds.
  const int holder = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(ports[0]));
  ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  {
    const ::NetworkLaunch launch(ProgramKind::Dos, join);
    EXPECT_EQ(launch.Tunnel().port, ports[1]);
  }
  close(holder);
}

}  // namespace
