// What the end-to-end network tests share: a game directory whose launcher
// is the DOS program of the network tests (launch/fixtures/ipx_dump.asm),
// run through the real DOSBox with SDL's dummy drivers, and a player who
// presses F10 and is waited for.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "end_to_end_test.h"
#include "support/headless_dosbox.h"
#include "support/network_namespace.h"
#include "support/stand_in_launcher.h"

namespace e2e {

inline std::map<std::string, std::string> NetworkGameFiles(const std::string& launcher) {
  return {{"duke3d.cfg", SampleGameConfig("Tester")},
          {"commit.dat", SampleLauncherConfig()},
          {"FSTARTER.INF", "MapPath = \"maps\"\r\n"},
          {"COMMIT.EXE", launcher}};
}

// A DOSBox for players whose match itself does not matter, only the join
// before it: asked its version it is the real one, started it ends at once.
inline constexpr const char* kInstantDosBox =
    "#!/bin/sh\n"
    "[ \"$1\" = --version ] && exec dosbox --version\n"
    "exit 0\n";

// The record IPXDUMP.EXE begins with when it found an IPX driver.
inline constexpr std::string_view kIpxYes = "IPX YES\r\n";

class NetworkTest : public EndToEndTest {
 protected:
  void SetUp() override {
    EndToEndTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    const std::string fixture = IpxDumpFixture();
    if (!DosFixtureThere(fixture) || !DosBoxIpxServerThere()) return;
    if (!OnPath("bash")) return MissingTool("bash", "Debian package bash");
    launcher = FileContents(fixture);
    // Inherited by the tmux servers, so by the runs and their DOSBoxes.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("FSTARTER_DOSBOX");
  }

  // For the tests on networks of their own: false, the test skipped or
  // failed, when they cannot be made (or nftables is needed and missing).
  static bool HaveNamespaces(bool withNft) {
    std::string why;
    switch (CanMakeNetworkNamespaces(&why)) {
      case NamespaceSupport::kReady:
        break;
      case NamespaceSupport::kMissing:
        MissingTool(why, "the network tests make namespaces of their own");
        return false;
      case NamespaceSupport::kNotHere:
        NotHere("networks of a test's own", why);
        return false;
    }
    if (withNft && !OnPath("nft")) {
      MissingTool("nft", "scripts/install-deps, Debian package nftables");
      return false;
    }
    return true;
  }

  std::string launcher;
};

// Until the run has ended (its status written), at most `limit`.
inline bool Ended(const TmuxTerminal& run, std::chrono::milliseconds limit) {
  return WaitUntil([&] { return std::filesystem::exists(run.Directory() + "/status.txt"); }, limit);
}

// A directory of a test's own, removed with it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fstarter-net-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// What one player's IPXHEAR.TXT says: its own node, and the nodes it heard
// both ways (a broadcast, and a packet sent to it).
struct Heard {
  std::string own;
  std::set<std::string> bothWays;
};

inline Heard ReadHeard(const std::string& record) {
  Heard heard;
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("ME ")) heard.own = line.substr(3);
    if (line.size() == 15 && line.ends_with(" BD")) heard.bothWays.insert(line.substr(0, 12));
  }
  return heard;
}

}  // namespace e2e
