// Reading DOS text files line by line.
#include "dos/text_file.h"

#include <gtest/gtest.h>

#include "dos/files.h"
#include "support/temp_game_dir.h"

namespace {

// Reads the file as the readers do: a line, then the end test.
std::vector<std::string> LinesOf(const std::string& contents) {
  TempGameDir dir;
  dir.WriteFile("t.txt", contents);
  DosFile file = OpenForReading("t.txt", {9, 9});
  TextFileReader reader(file, {9, 9});
  std::vector<std::string> lines;
  do {
    lines.push_back(reader.ReadLine());
  } while (!reader.AtEnd());
  CloseFile(file, {9, 9});
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextFileReader, LineEnds) {
  EXPECT_EQ(LinesOf(""), Lines{""});
  EXPECT_EQ(LinesOf("a"), Lines{"a"});
  EXPECT_EQ(LinesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\rb"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(LinesOf("a\r\rb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(LinesOf("a\r\n\x1a"
                    "b\r\n"),
            Lines{"a"});
  EXPECT_EQ(LinesOf("a\x1a"
                    "b"),
            Lines{"a"});
  EXPECT_EQ(LinesOf("\x1a"), Lines{""});
}

TEST(TextFileReader, LongLinesComeBackWholeAcrossBuffers) {
  const std::string longLine(20000, 'x');
  EXPECT_EQ(LinesOf(longLine + "\r\nend"), (Lines{longLine, "end"}));
  // A CR LF split across the reader's buffer boundary is still one line end.
  const std::string first(8191, 'a');
  EXPECT_EQ(LinesOf(first + "\r\nb"), (Lines{first, "b"}));
}

}  // namespace
