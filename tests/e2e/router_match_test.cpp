// Hosting from behind a home router (support/home_router.h: the real
// miniupnpd in namespaces of the test's own): the built program hosts on the
// router's inside, asks it for the match port, and a player on the Internet
// side joins the router's outside address; nothing of fstarter's is left on
// the router after the match, nor after the host is ended by a signal.
#include <signal.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "network_players.h"
#include "support/home_router.h"

namespace {

using e2e::TmuxTerminal;
using std::chrono::steady_clock;

// The host's DOSBox: the real one, kept until the joiner's run has ended.
std::string LingeringDosBox(const std::string& joinerDirectory) {
  return "#!/bin/bash\n"
         "[ \"$1\" = --version ] && exec dosbox --version\n"
         "[ \"${*: -2}\" = \"-c exit\" ] && set -- \"${@:1:$#-2}\"\n"
         "dosbox \"$@\" &\n"
         "for ((i = 0; i < 3000; ++i)); do\n"
         "  [ -e " +
         e2e::Quoted(joinerDirectory + "/status.txt") +
         " ] && break\n"
         "  sleep 0.01\n"
         "done\n"
         "kill -KILL $!\n"
         "wait $!\n"
         "exit 0\n";
}

bool Mapped(const HomeRouter& home) {
  return home.Mappings().find("0x11 th dport 21213") != std::string::npos;
}

bool UnmappedWithin(const HomeRouter& home, std::chrono::milliseconds patience) {
  return e2e::WaitUntil([&] { return home.Mappings().find("dport 21213") == std::string::npos; },
                        patience);
}

class RouterMatchSlow : public e2e::NetworkTest {
 protected:
  static bool HaveRouter() { return HaveHomeRouter(); }
};

TEST_F(RouterMatchSlow, APlayerOnTheInternetJoinsTheRoutersAddressAndNothingIsLeft) {
  if (!HaveRouter()) return;
  HomeRouter home(true, true);
  ASSERT_TRUE(home.Made()) << home.Log();
  const TmuxTerminal joiner(80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off,
                            std::string("--join ") + kHomeOutsideAddress, "", home.wan.Inside());
  std::map<std::string, std::string> hostFiles = e2e::NetworkGameFiles(launcher);
  hostFiles["box"] = LingeringDosBox(joiner.Directory());
  const TmuxTerminal host(80, 25, hostFiles, e2e::JobControl::Off, "--host --dosbox ./box", "",
                          home.lan.Inside());
  ASSERT_TRUE(host.WaitForText("[F10 GO!]")) << host.Describe();
  ASSERT_TRUE(joiner.WaitForText("[F10 GO!]")) << joiner.Describe();
  ASSERT_TRUE(e2e::WaitUntil([&] { return Mapped(home); }, std::chrono::seconds(3)))
      << home.Mappings() << home.Log();

  host.SendKeys("F10");
  joiner.SendKeys("F10");
  ASSERT_TRUE(e2e::Ended(joiner, std::chrono::seconds(40))) << joiner.Describe() << host.Describe();
  ASSERT_TRUE(e2e::Ended(host, std::chrono::seconds(10))) << host.Describe();
  EXPECT_EQ(joiner.WaitForExit(), 0) << joiner.Describe();
  EXPECT_EQ(host.WaitForExit(), 0) << host.Describe();
  const std::string advice = host.Read("stdout.txt");
  EXPECT_NE(advice.find(std::string("Players on the Internet: fstarter --join ") +
                        kHomeOutsideAddress + "\n"),
            std::string::npos)
      << advice;
  EXPECT_EQ(advice.find("forwarded to this machine on the router"), std::string::npos)
      << "no advice to forward by hand what the router forwards:\n"
      << advice;
  const std::string hostRecord = host.Read("game/IPXDUMP.TXT");
  const std::string joinerRecord = joiner.Read("game/IPXDUMP.TXT");
  ASSERT_TRUE(hostRecord.starts_with(e2e::kIpxYes)) << hostRecord << host.Describe();
  ASSERT_TRUE(joinerRecord.starts_with(e2e::kIpxYes)) << joinerRecord << joiner.Describe();
  EXPECT_EQ(joinerRecord.substr(e2e::kIpxYes.size()), hostRecord.substr(e2e::kIpxYes.size()));
  EXPECT_NE(joiner.Read("stdout.txt").find("IPX: Connected to server."), std::string::npos)
      << joiner.Read("stdout.txt");
  EXPECT_TRUE(UnmappedWithin(home, std::chrono::seconds(2))) << home.Mappings();
}

// A host ended in its menu by SIGTERM, and one by SIGKILL: the router's
// mapping goes with it, UPnP's and NAT-PMP's alike.
TEST_F(RouterMatchSlow, AHostEndedByASignalLeavesNoMappingBehind) {
  if (!HaveRouter()) return;
  for (const auto& [upnp, natpmp, signal] :
       {std::tuple{true, true, SIGTERM}, std::tuple{true, false, SIGKILL}}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM, NAT-PMP" : "SIGKILL, UPnP");
    HomeRouter home(upnp, natpmp);
    ASSERT_TRUE(home.Made()) << home.Log();
    const TmuxTerminal host(80, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off, "--host",
                            "", home.lan.Inside());
    ASSERT_TRUE(host.WaitForText("[F10 GO!]")) << host.Describe();
    ASSERT_TRUE(e2e::WaitUntil([&] { return Mapped(home); }, std::chrono::seconds(3)))
        << home.Mappings() << home.Log();
    kill(host.ProgramPid(), signal);
    ASSERT_TRUE(e2e::Ended(host, std::chrono::seconds(5))) << host.Describe();
    EXPECT_TRUE(UnmappedWithin(home, std::chrono::seconds(2))) << home.Mappings();
  }
}

}  // namespace

namespace {

// A router that speaks neither protocol: the host's lines say so first,
// then advise forwarding by hand, as without a router.
TEST_F(RouterMatchSlow, WithNoProtocolTheAdviceSaysSoAndForwardingByHandFollows) {
  if (!HaveRouter()) return;
  HomeRouter home(false, false);
  ASSERT_TRUE(home.Made());
  std::map<std::string, std::string> files = e2e::NetworkGameFiles(launcher);
  files["box"] = e2e::kInstantDosBox;
  const TmuxTerminal host(80, 25, files, e2e::JobControl::Off, "--host --dosbox ./box", "",
                          home.lan.Inside());
  ASSERT_TRUE(host.WaitForText("[F10 GO!]")) << host.Describe();
  host.SendKeys("F10");
  ASSERT_TRUE(e2e::Ended(host, std::chrono::seconds(10))) << host.Describe();
  const std::string advice = host.Read("stdout.txt");
  EXPECT_TRUE(
      advice.starts_with("fstarter: no router answered UPnP or NAT-PMP.\n"
                         "fstarter: hosting the network match on UDP port 21213"))
      << advice;
  EXPECT_NE(advice.find("forwarded to this machine on the router"), std::string::npos) << advice;
}

}  // namespace
