// The search of a LAN for hosts, on a LAN of the test's own: a switch (a
// bridge in a namespace) with the hosts' machines and the finder's cabled to
// it, each host's answer served as the program's waits serve it, and the
// built program searching from the finder's machine. Nothing leaves the
// namespaces.
#include <poll.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/lan_answer.h"
#include "network_players.h"

namespace {

using e2e::TmuxTerminal;

// The host's name carries a terminal's control sequence: it must show, not act.
constexpr const char* kHostileName = "Bob\x1b[2J";

class LanSearchSlow : public e2e::NetworkTest {
 protected:
  void TearDown() override {
    stop_ = true;
    if (server_.joinable()) server_.join();
    e2e::NetworkTest::TearDown();
  }

  bool HaveLan() {
    if (!HaveNamespaces(false)) return false;
    EXPECT_TRUE(lan.Made());
    return !HasFailure();
  }

  // A host's machine on the LAN with `addresses`, answering as `name`.
  void AddHost(NetworkNamespace& machine, const std::vector<std::string>& addresses,
               const std::string& name) {
    ASSERT_TRUE(lan.Plug(machine, addresses));
    auto answerer = std::make_unique<LanAnswerer>(
        [name] { return LanAnswer{0, 0, 21213, 1, 4, name, "CTF.MAP"}; });
    bool opened = false;
    ASSERT_TRUE(machine.Enter([&] { opened = answerer->Open(21213); }));
    ASSERT_TRUE(opened);
    answerers_.push_back(std::move(answerer));
  }

  // Serves every host's answer until the test ends.
  void Serve() {
    server_ = std::thread([this] {
      while (!stop_) {
        std::vector<BackgroundWatch> watches;
        for (const auto& answerer : answerers_) answerer->Watch(watches);
        std::vector<pollfd> fds;
        for (const BackgroundWatch& watch : watches) fds.push_back({watch.descriptor, POLLIN, 0});
        poll(fds.data(), fds.size(), 20);
        for (const auto& answerer : answerers_) answerer->Serve(0);
      }
    });
  }

  // The built program on `machine`, ended.
  std::unique_ptr<TmuxTerminal> Run(const NetworkNamespace& machine, const std::string& words) {
    auto run = std::make_unique<TmuxTerminal>(80, 25, e2e::NetworkGameFiles(launcher),
                                              e2e::JobControl::Off, words, "", machine.Inside());
    EXPECT_TRUE(e2e::Ended(*run, std::chrono::seconds(10))) << run->Describe();
    return run;
  }

  NetworkSwitch lan;
  NetworkNamespace first, second, third, finder;

 private:
  std::vector<std::unique_ptr<LanAnswerer>> answerers_;
  std::thread server_;
  std::atomic<bool> stop_{false};
};

// Three hosts, the second on two networks of the LAN, both of which the
// finder searches: each host is listed once, in tabs for a script, its
// hostile name shown and never sent as it came.
TEST_F(LanSearchSlow, FindListsEveryHostOnceWhateverItsAddresses) {
  if (!HaveLan()) return;
  AddHost(first, {"10.0.0.2/24"}, "Duke");
  AddHost(second, {"10.0.0.3/24", "10.0.1.3/24"}, kHostileName);
  AddHost(third, {"10.0.0.4/24"}, "Carol");
  ASSERT_TRUE(lan.Plug(finder, {"10.0.0.1/24", "10.0.1.1/24"}));
  Serve();
  const auto run = Run(finder, "--find");
  EXPECT_EQ(run->WaitForExit(), 0) << run->Read("stderr.txt");
  const std::string out = run->Read("stdout.txt");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
  EXPECT_NE(out.find("10.0.0.2\t21213\tDuke\tCTF.MAP\t1\t4\n"), std::string::npos) << out;
  EXPECT_NE(out.find("10.0.0.4\t21213\tCarol\t"), std::string::npos) << out;
  EXPECT_NE(out.find("\t21213\tBob"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(run->Read("stderr.txt"), "");
}

// A machine with no interface to broadcast on, and a LAN with no host on
// it: one line each; --find's status 1, --lan's 2.
TEST_F(LanSearchSlow, NobodyToAskOrNobodyAnsweringIsOneLine) {
  if (!HaveLan()) return;
  const auto alone = Run(first, "--find");
  EXPECT_EQ(alone->WaitForExit(), 1);
  EXPECT_EQ(alone->Read("stderr.txt"),
            "fstarter: no network interface here has a broadcast address to search on\n");
  ASSERT_TRUE(lan.Plug(finder, {"10.0.0.1/24"}));
  const auto none = Run(finder, "--find");
  EXPECT_EQ(none->WaitForExit(), 1);
  EXPECT_EQ(none->Read("stderr.txt"), "fstarter: no host answered on the LAN\n");
  EXPECT_EQ(none->Read("stdout.txt"), "");
  const auto lanNone = Run(finder, "--lan");
  EXPECT_EQ(lanNone->WaitForExit(), 2);
  EXPECT_EQ(lanNone->Read("stderr.txt"), "fstarter: no host answered on the LAN\n");
}

// Two hosts: --lan chooses neither, lists both and says what to type.
TEST_F(LanSearchSlow, LanWithTwoHostsListsThemAndJoinsNeither) {
  if (!HaveLan()) return;
  AddHost(first, {"10.0.0.2/24"}, "Duke");
  AddHost(second, {"10.0.0.3/24"}, "Bob");
  ASSERT_TRUE(lan.Plug(finder, {"10.0.0.1/24"}));
  Serve();
  const auto run = Run(finder, "--lan");
  EXPECT_EQ(run->WaitForExit(), 2);
  const std::string error = run->Read("stderr.txt");
  EXPECT_TRUE(error.starts_with("fstarter: 2 hosts answered on the LAN:\n")) << error;
  EXPECT_NE(error.find("10.0.0.2\t21213\tDuke"), std::string::npos) << error;
  EXPECT_NE(error.find("10.0.0.3\t21213\tBob"), std::string::npos) << error;
  EXPECT_TRUE(error.ends_with("type one of: fstarter --join ADDRESS\n")) << error;
  EXPECT_FALSE(run->Read("game/IPXDUMP.TXT").starts_with(e2e::kIpxYes));
}

// One host, its IPX server up: --lan joins it and says which, and the
// match's DOSBox connects through it.
TEST_F(LanSearchSlow, LanWithOneHostJoinsIt) {
  if (!HaveLan()) return;
  AddHost(first, {"10.0.0.2/24"}, "Duke");
  ASSERT_TRUE(lan.Plug(finder, {"10.0.0.1/24"}));
  e2e::ScratchDirectory serverLog;
  std::unique_ptr<HeadlessIpxServer> server;
  ASSERT_TRUE(
      first.Enter([&] { server = std::make_unique<HeadlessIpxServer>(21213, serverLog.Path()); }));
  ASSERT_TRUE(server && server->Listening());
  Serve();
  const TmuxTerminal run(120, 25, e2e::NetworkGameFiles(launcher), e2e::JobControl::Off, "--lan",
                         "", finder.Inside());
  ASSERT_TRUE(run.WaitForText("[F10 GO!]")) << run.Describe() << run.Read("stderr.txt");
  EXPECT_TRUE(run.WaitForText("Joining 10.0.0.2:21213")) << run.Describe();
  EXPECT_EQ(run.Read("stderr.txt"), "fstarter: --lan: joining Duke's match at 10.0.0.2\n");
  run.SendKeys("F10");
  ASSERT_TRUE(e2e::Ended(run, std::chrono::seconds(30))) << run.Describe();
  EXPECT_EQ(run.WaitForExit(), 0) << run.Describe();
  EXPECT_TRUE(run.Read("game/IPXDUMP.TXT").starts_with(e2e::kIpxYes)) << run.Describe();
  EXPECT_EQ(server->Slots(), 2) << "the host's own and the player's";
}

}  // namespace
