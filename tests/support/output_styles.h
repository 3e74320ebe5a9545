// Output styles of the frame writer for tests: the terminals' ways of
// brightness, line drawing and colour, and the entries' operations.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/screen_memory.h"
#include "terminal/frame_state.h"

inline OutputStyle BrightStyle() {
  return OutputStyle{};
}

inline OutputStyle BoldStyle() {
  OutputStyle style;
  style.brightCodes = false;
  return style;
}

inline OutputStyle LineDrawingStyle() {
  OutputStyle style;
  style.glyphs = FallbackGlyphs("``aaffggjjkkllmmnnooqqssttuuvvwwxxyyzz{{||}}~~00");
  style.enterLineDrawing = "\x1b(0";
  style.leaveLineDrawing = "\x1b(B";
  return style;
}

// The VT100 way, as tmux, screen and the Linux console's entries have it:
// the line-drawing set in G1, shifted in with SO and out with SI.
inline OutputStyle ShiftedLineDrawingStyle() {
  OutputStyle style = LineDrawingStyle();
  style.enterLineDrawing = "\x0e";
  style.leaveLineDrawing = "\x0f";
  style.enableLineDrawing = "\x1b(B\x1b)0";
  return style;
}

inline OutputStyle VgaStyle() {
  OutputStyle style;
  style.palette = Palette::Vga;
  return style;
}

inline OutputStyle MonochromeStyle() {
  OutputStyle style;
  style.monochrome = true;
  return style;
}

inline FrameOperations EveryOperation() {
  return {.eraseCharacters = true, .repeat = true, .tabs = true, .scrollRegion = true};
}

inline OutputStyle WithOperations(OutputStyle style,
                                  FrameOperations operations = EveryOperation()) {
  style.operations = operations;
  return style;
}

inline ScreenMemoryRecord HiddenCursorScreen() {
  ScreenMemoryRecord screen;
  screen.cursorStart = 0x20;
  return screen;
}

// `text` as CP437 bytes from (column, row), in `attribute`.
inline void Put(ScreenMemoryRecord& screen, int column, int row, std::string_view text,
                std::uint8_t attribute = 0x07) {
  for (char c : text)
    screen.At(column++, row) = ScreenCell{static_cast<std::uint8_t>(c), attribute};
}
