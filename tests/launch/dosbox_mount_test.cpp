// The game directory DOSBox mounts as drive C, and the other words of its
// -c commands: each is given to DOSBox only when its command line and shell
// pass it as it stands; any other is refused before the menu, with status 3
// and a line naming the byte, and nothing written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "console/shown_name.h"
#include "launch/dosbox_command.h"
#include "support/command_line_run.h"
#include "support/headless_dosbox.h"
#include "support/scripted_keys.h"
#include "support/stand_in_launcher.h"
#include "support/temp_game_dir.h"

namespace {

TEST(DosBoxLineFault, NamesTheFirstByteDosBoxCannotTake) {
  struct Case {
    std::string text;
    bool quoted;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"/g/duke 3d/100%/<a>|b/\x7f\x80\xe9\xff", true, ""},
      {"/g/G\nmount d /out", true, "a line feed (byte 0x0a)"},
      {"/g/G\rx", true, "a carriage return (byte 0x0d)"},
      {"/g/\x01\n", true, "a control byte (byte 0x01)"},
      {"/g/a\tb", true, "a tab (byte 0x09)"},
      {"/g/a\x1b]0;x\x07", true, "an escape (byte 0x1b)"},
      {"/g/\"duke\"", true, "a double quote (byte 0x22)"},
      {"COMMIT.EXE /v1 /map maps\\A.MAP", false, ""},
      {"COMMIT.EXE /v1 > c:\\x", false, "a redirection sign > (byte 0x3e)"},
      {"COMMIT.EXE /v1 | del *.*", false, "a pipe sign | (byte 0x7c)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DosBoxLineFault(c.text, c.quoted), c.fault) << c.text;
  EXPECT_TRUE(DosBoxArguments("/g/G\nmount d /out", "COMMIT.EXE", "/v1").empty());
  EXPECT_TRUE(DosBoxArguments("/g", "COMMIT.EXE", "/v1 <x").empty());
  EXPECT_TRUE(DosBoxArguments("/g", "COMMIT.EXE", "/v1", "dosbox",
                              {IpxTunnel::Mode::Connect, "1.2.3.4\nmkdir x", 213})
                  .empty());
}

// The newline of the hostile run: a mount of another folder and a mkdir in
// it would run inside DOSBox. Refused before the menu: the terminal is not
// opened, DOSBox not started, and neither FSTARTER.INF, commit.dat nor the
// record of the last match is written.
TEST(DosBoxMount, AGameDirectoryDosBoxCannotTakeIsRefusedBeforeTheMenu) {
  TempGameDir dir;
  const std::string game = "G\nmount d out\nmkdir d:\\pwned\nrem ";
  dir.MakeDirectory(game);
  dir.MakeDirectory("out");
  dir.WriteFile(game + "/duke3d.cfg", SampleGameConfig("Tester"));
  dir.WriteFile(game + "/commit.dat", SampleLauncherConfig());
  dir.WriteFile(game + "/COMMIT.EXE", "MZ\x90");
  dir.MakeDirectory("bin");
  dir.WriteFile("bin/dosbox", "#!/bin/sh\ntouch \"$0.ran\"\n");
  chmod((dir.Path() + "/bin/dosbox").c_str(), 0755);
  ScriptedKeys device{keys::F(10)};
  AttachConsoleDevice(&device);
  const std::string launcher =
      std::filesystem::canonical(dir.Path()).string() + "/" + game + "/COMMIT.EXE";

  const int status = RunCommandLine({"-C", game, "--dosbox=" + dir.Path() + "/bin/dosbox"});

  EXPECT_EQ(status, 3);
  EXPECT_EQ(dir.streams.error, "fstarter: cannot start " + ShownText(launcher, false) +
                                   ": DOSBox cannot mount a directory whose path holds a line "
                                   "feed (byte 0x0a)\n");
  EXPECT_FALSE(dir.Exists("bin/dosbox.ran"));
  EXPECT_FALSE(dir.Exists(game + "/FSTARTER.INF"));
  EXPECT_EQ(dir.ReadFile(game + "/commit.dat"), SampleLauncherConfig());
  EXPECT_TRUE(std::filesystem::is_empty(dir.StateHome()));
  EXPECT_TRUE(device.ScreensAtEachRead().empty());
}

// What the real DOSBox makes of a folder named with each byte but the slash
// (a G before it, an x after): refused, or mounted as drive C where the
// program's command runs, with nothing else run. The folder the name would
// become without the byte is there too, so that a dropped byte shows.
bool MountsExactly(unsigned char byte) {
  const std::string root = std::filesystem::absolute("t" + std::to_string(byte)).string();
  const std::string name = std::string("G") + static_cast<char>(byte) + "x";
  std::filesystem::create_directories(root + "/" + name);
  std::filesystem::create_directories(root + "/Gx");
  std::ofstream(root + "/" + name + "/MARKER.TXT") << "m";
  std::ofstream(root + "/Gx/MARKER.TXT") << "m";
  const std::string folder = root + "/" + name;
  const std::vector<std::string> arguments = DosBoxArguments(folder, "copy", "marker.txt seen.txt");
  if (arguments.empty()) return true;
  std::vector<std::string> commands;
  for (std::size_t i = 2; i < arguments.size(); i += 2) commands.push_back(arguments[i]);
  {
    HeadlessDosBox dosbox(commands, root);
    if (!dosbox.WaitForExit(std::chrono::seconds(60))) return false;
  }
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    entries.push_back(entry.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> expected = {name, "Gx", "dosbox.log"};
  std::sort(expected.begin(), expected.end());
  return entries == expected && std::filesystem::exists(root + "/" + name + "/SEEN.TXT") &&
         !std::filesystem::exists(root + "/Gx/SEEN.TXT");
}

TEST(DosBoxMountSlow, EveryByteButTheSlashIsRefusedOrMountedAsItIs) {
  if (!DosBoxThere()) return;
  TempGameDir dir;
  std::vector<unsigned char> bytes;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '/') bytes.push_back(static_cast<unsigned char>(byte));
  }
  // A few DOSBoxes at a time: each takes most of a second to start.
  constexpr std::size_t kAtOnce = 6;
  for (std::size_t first = 0; first < bytes.size(); first += kAtOnce) {
    std::vector<std::pair<unsigned char, std::future<bool>>> runs;
    for (std::size_t i = first; i < std::min(bytes.size(), first + kAtOnce); ++i) {
      runs.emplace_back(bytes[i], std::async(std::launch::async, MountsExactly, bytes[i]));
    }
    for (auto& [byte, run] : runs) EXPECT_TRUE(run.get()) << "byte " << int{byte};
  }
}

}  // namespace
