// The network tests' DOS launcher (fixtures/ipx_dump.asm) in the real
// DOSBox: it tells a DOSBox with IPX from one without, and records its tail;
// with IPX on it also runs on a network joined with `ipxnet connect` to a
// headless `ipxnet startserver`, as a joining player's DOSBox does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/files.h"
#include "support/headless_dosbox.h"
#include "support/required_tool.h"
#include "support/temp_game_dir.h"

namespace {

TEST(IpxLauncher, RecordsWhetherIpxIsThereAndItsTail) {
  const std::string fixture = IpxDumpFixture();
  if (!DosFixtureThere(fixture) || !DosBoxIpxServerThere()) return;
  HeadlessIpxServer host;
  ASSERT_TRUE(host.Listening());

  struct Case {
    const char* what;
    std::vector<std::string> network;  // DOS commands on drive C, before the launcher
    const char* record;
    const char* said;  // in what DOSBox's ipxnet wrote to IPXNET.TXT, when not empty
  };
  const std::vector<Case> cases = {
      {"IPX off, as DOSBox starts", {}, "IPX NO\r\n /v1 /c1", ""},
      {"IPX on", {DosBoxIpxOn()}, "IPX YES\r\n /v1 /c1", ""},
      {"IPX on and joined",
       {DosBoxIpxOn(), "ipxnet connect 127.0.0.1 " + std::to_string(host.Port()) + " >IPXNET.TXT"},
       "IPX YES\r\n /v1 /c1",
       "IPX Tunneling Client connected to server at 127.0.0.1"},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    std::filesystem::copy_file(fixture, dir.Path() + "/COMMIT.EXE");
    std::vector<std::string> commands = {"mount c \"" + dir.Path() + "\"", "c:"};
    commands.insert(commands.end(), c.network.begin(), c.network.end());
    commands.insert(commands.end(), {"COMMIT.EXE /v1 /c1", "exit"});
    HeadlessDosBox dosbox(commands, dir.Path());
    ASSERT_TRUE(dosbox.WaitForExit(std::chrono::seconds(30))) << c.what;
    const auto record = FindEntryIgnoringCase("IPXDUMP.TXT");
    ASSERT_TRUE(record.has_value()) << c.what << ": the launcher did not run";
    EXPECT_EQ(FileContents(*record), c.record) << c.what;
    if (*c.said != '\0') {
      const auto said = FindEntryIgnoringCase("IPXNET.TXT");
      ASSERT_TRUE(said.has_value()) << c.what;
      EXPECT_NE(FileContents(*said).find(c.said), std::string::npos)
          << c.what << ": " << FileContents(*said);
    }
  }
}

}  // namespace
