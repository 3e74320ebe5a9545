// The node a join remembers per game directory and host: its file's text
// read back only when it is whole and for the same three, and the file in
// the state folder, kept apart for each directory, host and port.
#include "net/join_node_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/last_match_file.h"
#include "support/temp_game_dir.h"

namespace {

// The first test here works on text alone, feeding what FormatJoinNode writes, and damaged
// variants of it, to ParseJoinNode. The second goes through the disk with RememberJoinNode and
// RecallJoinNode, where order matters: nothing is kept until the state folder exists, and each
// later step builds on the files left by the one before.
const IpxAssignedNode kNode{{203, 0, 113, 7}, 61000};

TEST(JoinNodeText, IsReadBackOnlyWholeAndForTheSameThree) {
  const std::string text = FormatJoinNode("/games/duke", "10.0.0.2", 21213, kNode);
  EXPECT_EQ(text, "directory = /games/duke\nhost = 10.0.0.2:21213\nnode = 203.0.113.7:61000\n");
  EXPECT_EQ(ParseJoinNode(text, "/games/duke", "10.0.0.2", 21213), kNode);
  EXPECT_EQ(ParseJoinNode(text, "/games/other", "10.0.0.2", 21213), std::nullopt);
  EXPECT_EQ(ParseJoinNode(text, "/games/duke", "10.0.0.3", 21213), std::nullopt);
  EXPECT_EQ(ParseJoinNode(text, "/games/duke", "10.0.0.2", 21214), std::nullopt);
  const std::string head = "directory = /games/duke\nhost = 10.0.0.2:21213\nnode = ";
  // Only the first entry may parse. The others break one rule each: port 0, a port past 65535, an
  // all-zero address, three address parts, a missing or non-numeric port, no address, a second
  // node line.
  for (const std::string node :
       {"203.0.113.7:61000", "203.0.113.7:0", "203.0.113.7:65536", "0.0.0.0:61000",
        "203.0.113:61000", "203.0.113.7", "203.0.113.7:61x00", "203.0.113.7:", ":61000",
        "203.0.113.7:61000\nnode = 1.2.3.4:5", "203.0.113.7:6100000000"}) {
    const bool good = node == "203.0.113.7:61000";
    EXPECT_EQ(ParseJoinNode(head + node + "\n", "/games/duke", "10.0.0.2", 21213).has_value(), good)
        << node;
  }
  // Without the final newline a cut can't be noticed: 61000 losing its last digit would read as
  // 6100, a valid port and the wrong node.
  EXPECT_EQ(ParseJoinNode(head + "203.0.113.7:61000", "/games/duke", "10.0.0.2", 21213),
            std::nullopt)
      << "cut before its newline";
}

TEST(JoinNodeFile, IsKeptPerDirectoryHostAndPortInTheStateFolder) {
  const TempGameDir dir;
  const std::string folder = MatchRecordPath()->substr(0, MatchRecordPath()->rfind('/'));
  RememberJoinNode("/games/duke", "10.0.0.2", 21213, kNode);
  EXPECT_EQ(RecallJoinNode("/games/duke", "10.0.0.2", 21213), std::nullopt)
      << "written with no state folder: it is the record's to make";

  std::filesystem::create_directories(folder);
  RememberJoinNode("/games/duke", "10.0.0.2", 21213, kNode);
  const IpxAssignedNode other{{10, 0, 0, 1}, 24000};
  // Only the port differs from the call before. If the two shared a file, this node would replace
  // kNode and the next check would fail.
  RememberJoinNode("/games/duke", "10.0.0.2", 30000, other);
  EXPECT_EQ(RecallJoinNode("/games/duke", "10.0.0.2", 21213), kNode);
  EXPECT_EQ(RecallJoinNode("/games/duke", "10.0.0.2", 30000), other);
  EXPECT_EQ(RecallJoinNode("/games/duke2", "10.0.0.2", 21213), std::nullopt);
  EXPECT_EQ(RecallJoinNode("/games/duke", "10.0.0.9", 21213), std::nullopt);

  // A damaged file gives nothing, and the next join's answer replaces it.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 2U) << "one file a pair, no temporary left";
  // Twenty bytes of the text FormatJoinNode gives end inside its first line, at "directory =
  // /games/d", so neither host nor node is left.
  for (const auto& file : files) std::filesystem::resize_file(file, 20);
  EXPECT_EQ(RecallJoinNode("/games/duke", "10.0.0.2", 21213), std::nullopt);
  // Storing a node other than kNode shows that the recall reads the new text.
  RememberJoinNode("/games/duke", "10.0.0.2", 21213, other);
  EXPECT_EQ(RecallJoinNode("/games/duke", "10.0.0.2", 21213), other);
  // The text holds one field a line, so this path would spread the directory over two.
  RememberJoinNode("/games/a\nb", "10.0.0.2", 21213, kNode);
  EXPECT_EQ(RecallJoinNode("/games/a\nb", "10.0.0.2", 21213), std::nullopt)
      << "a path with a line end is not written";
}

}  // namespace
