// The frame writer: what it sends for a change of the screen memory, and
// that a terminal playing those bytes shows the screen memory exactly.
#include "terminal/terminal_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>

#include "app/run_fstarter.h"
#include "console/cp437.h"
#include "screens/main_menu.h"
#include "support/output_styles.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"
#include "support/terminal_shows.h"
#include "support/vt_screen.h"

namespace {

// The second frame after a first one of `screen`, once `change` is applied.
std::string SecondFrame(const std::function<void(ScreenMemoryRecord&)>& change,
                        const OutputStyle& style = BrightStyle()) {
  // The screen starts with its cursor hidden, so a case's bytes hold no move back to a visible
  // cursor unless the case itself turns the cursor on.
  ScreenMemoryRecord screen = HiddenCursorScreen();
  SentFrame sent;
  std::string out;
  // This frame's bytes are thrown away below. It is drawn so that `sent` records what the terminal
  // now shows, and the second frame can then be no more than the difference from it.
  AppendFrame(screen, style, sent, out);
  change(screen);
  out.clear();
  AppendFrame(screen, style, sent, out);
  return out;
}

TEST(FrameWriter, SendsOnlyWhatChanged) {
  struct Case {
    const char* what;
    std::function<void(ScreenMemoryRecord&)> change;
    std::string expected;
  };
  // The strings are exact, so a longer but equally correct way to draw the change fails as well.
  // The first frame leaves the colours at 37;40, and only a part that differs is sent: 0x57 keeps
  // text colour 7 and sends 45 alone. PC colours have red and blue the other way round from ANSI,
  // so 0x14, red on blue, becomes 31;44.
  const std::vector<Case> cases = {
      {"nothing changed", [](ScreenMemoryRecord&) {}, ""},
      {"a blank's unseen text colour", [](auto& s) { s.At(3, 3).attribute = 0x0C; }, ""},
      {"one cell", [](auto& s) { Put(s, 10, 5, "X"); }, "\x1b[5;10HX"},
      {"adjacent cells", [](auto& s) { Put(s, 10, 5, "XY"); }, "\x1b[5;10HXY"},
      {"a one-cell gap is rewritten",
       [](auto& s) {
         // Writing the unchanged blank in column 11 again costs one byte, where a cursor move over
         // it would cost three.
         Put(s, 10, 5, "X");
         Put(s, 12, 5, "Y");
       },
       "\x1b[5;10HX Y"},
      {"a wide gap is skipped",
       [](auto& s) {
         // X leaves the cursor in column 11, so the move to column 30 is 19 cells.
         Put(s, 10, 5, "X");
         Put(s, 30, 5, "Y");
       },
       "\x1b[5;10HX\x1b[19CY"},
      {"straight down is a line feed",
       [](auto& s) {
         // A line feed keeps the column: X leaves the cursor in column 11, just where Y goes one
         // row down.
         Put(s, 10, 5, "X");
         Put(s, 11, 6, "Y");
       },
       "\x1b[5;10HX\nY"},
      {"the next row's start",
       [](auto& s) {
         Put(s, 5, 5, "X");
         Put(s, 1, 6, "Y");
       },
       "\x1b[5;5HX\r\nY"},
      {"after the last column a carriage return settles the column",
       [](auto& s) {
         // After a character in column 80, terminals differ on where the cursor stands, so no move
         // may count from that column. A carriage return makes it column 1 again.
         Put(s, 80, 5, "X");
         Put(s, 1, 6, "Y");
       },
       "\x1b[5;80HX\r\nY"},
      {"after the last column only the row is known",
       [](auto& s) {
         // Going through column 1 would take "\r\n\x1b[4C", six bytes, the same as the full move,
         // and on this tie the full move is expected.
         Put(s, 80, 5, "X");
         Put(s, 5, 6, "Y");
       },
       "\x1b[5;80HX\x1b[6;5HY"},
      {"a column of changes: down, then back along the row",
       [](auto& s) {
         // Each 2 leaves the cursor in column 40, so after moving down one backspace returns it to
         // column 39.
         Put(s, 39, 4, "2");
         Put(s, 39, 5, "2");
         Put(s, 39, 8, "2");
       },
       "\x1b[4;39H2\n\b2\x1b[3B\b2"},
      {"down and back a few cells, shorter than a full move",
       [](auto& s) {
         // From column 13 the line feed and three cells back take five bytes, against eight for
         // "\x1b[12;10H".
         Put(s, 12, 11, "Y");
         Put(s, 10, 12, "X");
       },
       "\x1b[11;12HY\n\x1b[3DX"},
      {"up to the cursor when that is shorter than a full move",
       [](auto& s) {
         Put(s, 10, 12, "X");
         // A cursorStart of 6 makes the cursor visible, so the frame must end at its place. From
         // column 11 of row 12, one up and two right take seven bytes, and "\x1b[11;13H" takes
         // eight.
         s.cursorStart = 6, s.cursorColumn = 13, s.cursorRow = 11;
       },
       "\x1b[12;10HX\x1b[A\x1b[2C\x1b[?25h"},
      {"after the last column, the next row a little way in",
       [](auto& s) {
         // Here the way through column 1 wins: five bytes, against seven for "\x1b[16;2H".
         Put(s, 80, 15, "X");
         Put(s, 2, 16, "Y");
       },
       "\x1b[15;80HX\r\n\x1b[CY"},
      {"background only: PC magenta", [](auto& s) { Put(s, 1, 1, "X", 0x57); }, "\x1b[H\x1b[45mX"},
      {"red and blue swap", [](auto& s) { Put(s, 1, 1, "X", 0x14); }, "\x1b[H\x1b[31;44mX"},
      {"brown text", [](auto& s) { Put(s, 1, 1, "X", 0x06); }, "\x1b[H\x1b[33mX"},
      {"a run in one colour", [](auto& s) { Put(s, 1, 2, "abc", 0x1A); }, "\x1b[2H\x1b[92;44mabc"},
      {"colour changes inside a run",
       [](auto& s) {
         // 0x1A and 0x1C share the blue background, so the second pair sends only its text colour,
         // 91.
         Put(s, 1, 2, "ab", 0x1A);
         Put(s, 3, 2, "cd", 0x1C);
       },
       "\x1b[2H\x1b[92;44mab\x1b[91mcd"},
      {"cursor shown", [](auto& s) { s.cursorStart = 6, s.cursorColumn = 10, s.cursorRow = 5; },
       "\x1b[5;10H\x1b[?25h"},
      {"beeps", [](auto& s) { s.beepCount += 2; }, "\a\a"},
      {"many beeps are three", [](auto& s) { s.beepCount += 50; }, "\a\a\a"},
  };
  for (const Case& c : cases) EXPECT_EQ(SecondFrame(c.change), c.expected) << c.what;
}

TEST(FrameWriter, BoldForBrightTextOnEightColourTerminals) {
  EXPECT_EQ(SecondFrame([](auto& s) { Put(s, 1, 1, "X", 0x0C); }, BoldStyle()),
            "\x1b[H\x1b[1;31mX");
  EXPECT_EQ(SecondFrame(
                [](auto& s) {
                  // Going from light red to red, only the bold is switched off, with 22. Colour 31
                  // is still set and is not sent again.
                  Put(s, 1, 1, "X", 0x0C);
                  Put(s, 2, 1, "Y", 0x04);
                },
                BoldStyle()),
            "\x1b[H\x1b[1;31mX\x1b[22mY");
}

TEST(FrameWriter, LineDrawingFallback) {
  const auto frame = SecondFrame(
      [](auto& s) { Put(s, 1, 1, std::string_view(cp437::FromUtf8("╔═╗é"))); }, LineDrawingStyle());
  // The letters l, q and k show as corner, line and corner only while the line drawing set is
  // selected. It must be left before the e, which would otherwise be drawn as a symbol.
  EXPECT_EQ(frame, "\x1b[H\x1b(0lqk\x1b(Be");
  OutputStyle ascii;
  ascii.glyphs = FallbackGlyphs("");
  EXPECT_EQ(SecondFrame([](auto& s) { Put(s, 1, 1, std::string_view(cp437::FromUtf8("╔═╗║░é"))); },
                        ascii),
            "\x1b[H+=+|#e");
}

TEST(FrameWriter, EveryRepaintEnablesTheLineDrawingSet) {
  ScreenMemoryRecord screen = HiddenCursorScreen();
  SentFrame sent;
  for (int repaint = 0; repaint < 2; ++repaint) {
    std::string out;
    AppendFrame(screen, ShiftedLineDrawingStyle(), sent, out);
    EXPECT_NE(out.find("\x1b[0m\x1b[H\x1b[2J\x1b(B\x1b)0"), std::string::npos) << repaint;
    // The second pass must send the set's designation again, though the first already did: after
    // Invalidate nothing about the terminal's state may be assumed.
    sent.Invalidate();
  }
}

TEST(FrameWriter, MonochromeShowsOnlyTheHighlight) {
  const std::vector<std::pair<std::function<void(ScreenMemoryRecord&)>, std::string>> cases = {
      {[](auto& s) { Put(s, 1, 1, "X", 0x1A); }, "\x1b[HX"},  // light green on blue: plain
      {[](auto& s) { Put(s, 1, 1, "X", 0x5F); }, "\x1b[H\x1b[7mX"},
      {[](auto& s) { Put(s, 1, 1, "  ", 0x50); }, "\x1b[H\x1b[7m  "},  // a highlight bar's blanks
      {[](auto& s) {
         // 0x5A has the highlight's background, so it is reversed. In 0x9A the top bit is blink
         // and the background is blue, so the reverse ends with 27 and blinking starts with 5.
         Put(s, 1, 1, "ab", 0x5A);
         Put(s, 3, 1, "c", 0x9A);  // blinking on blue
       },
       "\x1b[H\x1b[7mab\x1b[27;5mc"},
  };
  for (const auto& [change, expected] : cases) {
    EXPECT_EQ(SecondFrame(change, MonochromeStyle()), expected);
  }
}

TEST(FrameWriter, FirstFrameClearsThenPaintsEveryCell) {
  ScreenMemoryRecord screen = HiddenCursorScreen();
  SentFrame sent;
  std::string out;
  AppendFrame(screen, BrightStyle(), sent, out);
  // The attributes are reset before the clear, because many terminals fill erased cells with the
  // current background.
  const std::string start = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[0;37;40m";
  EXPECT_EQ(out.substr(0, start.size()), start);
  // Every cell once, and a carriage return and line feed between the rows.
  const std::size_t size = start.size() + 80 * 25 + 2 * 24;
  // That is 27 + 2000 + 48 = 2075 bytes. The exact size also shows that no colour change or cursor
  // move is sent between the cells.
  EXPECT_EQ(out.size(), size);
  sent.Invalidate();  // as after a resize
  out.clear();
  AppendFrame(screen, BrightStyle(), sent, out);
  EXPECT_EQ(out.size(), size);  // the cursor is hidden again too: nothing is trusted
}

TEST(FrameWriter, TooSmallNoticeFitsTheTerminal) {
  struct Case {
    int columns, rows;
    std::string shown;
  };
  // The long text is 63 characters with these sizes, so 63 columns just hold it. At 60 the short
  // one of 40 is used, and at 30 that is cut at the edge, so the notice never wraps.
  const std::vector<Case> cases = {
      {79, 40, "fstarter needs a terminal of at least 80x25 (this one is 79x40)"},
      {63, 24, "fstarter needs a terminal of at least 80x25 (this one is 63x24)"},
      {60, 20, "fstarter needs 80x25 (this one is 60x20)"},
      {30, 10, "fstarter needs 80x25 (this one"},
  };
  for (const Case& c : cases) {
    SentFrame sent;
    // Set by hand, so that the check below sees the notice itself clear it.
    sent.valid = true;
    std::string out;
    AppendTooSmallNotice(c.columns, c.rows, sent, out);
    EXPECT_EQ(out, "\x1b[0m\x1b[H\x1b[2J" + c.shown);
    EXPECT_FALSE(sent.valid);  // the screen is repainted whole when it fits again
  }
}

// A device that keeps what the writer sends for each wait for a key.
class FrameRecorder : public ScriptedKeys {
 public:
  FrameRecorder(OutputStyle style, std::initializer_list<KeyPress> keys)
      : ScriptedKeys(keys), style_(std::move(style)) {}
  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override {
    std::string out;
    // `sent_` lives from one wait to the next, so each frame after the first holds only what
    // changed since the frame before.
    AppendFrame(screen, style_, sent_, out);
    // The frame is kept before the key is handed out: frames[0] is what stood before the first
    // key, and frames[1] is the answer to it.
    frames.push_back(out);
    return ScriptedKeys::ReadKeyPress(screen);
  }
  std::vector<std::string> frames;

 private:
  OutputStyle style_;
  SentFrame sent_;
};

// The most frequent key: its bytes stay below whiptail's 50 for a Down in
// either palette.
TEST(FrameWriter, DownOnTheMainMenuSendsTwoValueCells) {
  struct Case {
    const char* palette;
    OutputStyle style;
    std::string_view sent;
  };
  // The two strings are 30 and 41 bytes long. The VGA one is longer only by its colour sequences.
  const Case cases[] = {
      {"ANSI", BrightStyle(), "\x1b[2;57H\x1b[44m 2 \x1b[4;57H\x1b[45m 1 "},
      {"VGA", VgaStyle(), "\x1b[2;57H\x1b[48;5;19m 2 \x1b[4;57H\x1b[48;5;127m 1 "},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    // Down makes the frame under test, and Escape then lets the menu loop return.
    FrameRecorder device(c.style, {keys::kDown, keys::kEscape});
    AttachConsoleDevice(&device);
    StartUp();
    MainMenuLoop();
    // An ASSERT, since frames[1] is read next and must exist.
    ASSERT_GE(device.frames.size(), 2u) << c.palette;
    // The highlight leaves the players' value and lands on the episode's:
    // two moves, two colour changes, two three-cell values.
    EXPECT_EQ(device.frames[1], c.sent) << c.palette;
    EXPECT_LT(device.frames[1].size(), 50u) << c.palette;
  }
}

TEST(GlyphTables, FallbackIsReadableAscii) {
  const GlyphTable ascii = FallbackGlyphs("");
  for (int byte = 0; byte < 256; ++byte) {
    const GlyphCode& code = ascii[static_cast<std::size_t>(byte)];
    // One byte for each cell keeps the columns in line.
    ASSERT_EQ(code.length, 1) << byte;
    ASSERT_FALSE(code.lineDrawing);
    const char c = code.bytes[0];
    ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << byte;
    // Only these three bytes may turn into a space. For any other, a blank would hide that the PC
    // shows something there.
    const bool blank = byte == 0 || byte == 32 || byte == 255;
    ASSERT_EQ(c == ' ', blank) << byte;
  }
}

TEST(GlyphTables, NormalScreenTextHasNoLineDrawing) {
  const std::string text = std::string(cp437::FromUtf8("╔═╗ é^C")) + "\r\n";
  EXPECT_EQ(TextForTerminal(text, Utf8Glyphs()), "╔═╗ é^C\r\n");
  // Even with the line drawing style, frames in this text become plain ASCII, so no character set
  // switch is left in the output. The caret and the line end pass unchanged.
  EXPECT_EQ(TextForTerminal(text, LineDrawingStyle().glyphs), "+=+ e^C\r\n");
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once.
  EXPECT_EQ(TextForTerminal(std::string("\0\xff", 2), Utf8Glyphs()), " \u00a0");
}

}  // namespace
