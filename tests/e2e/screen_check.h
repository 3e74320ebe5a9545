// What the terminal shows compared with the screen memory the program's own
// code draws, for end-to-end tests.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "console/cp437.h"
#include "console/screen_memory.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"
#include "support/vt_screen.h"

namespace e2e {

// The start screen as the program's own code draws it in the screen memory.
inline ScreenMemoryRecord ExpectedStartScreen(const std::map<std::string, std::string>& files) {
  TempGameDir dir;
  for (const auto& [name, contents] : files) dir.WriteFile(name, contents);
  ScriptedKeys device;
  AttachConsoleDevice(&device);
  StartUp();
  AttachConsoleDevice(nullptr);
  return ScreenMemory;
}

inline std::string Hex(char32_t glyph) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(glyph));
  return text;
}

inline bool IsBlank(char32_t glyph) {
  return glyph == U' ' || glyph == U'\u00a0';
}

// The first cell where the terminal differs from `expected`, or "".
inline std::string FirstDifference(const VtScreen& shown, const ScreenMemoryRecord& expected) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = expected.At(column, row);
      const VtCell& seen = shown.At(column, row);
      const char32_t glyph = cp437::kGlyphs[cell.character];
      const bool glyphOk = IsBlank(glyph) ? IsBlank(seen.glyph) : seen.glyph == glyph;
      const bool backOk = VtScreen::PcColour(seen.back) == cell.BackColor();
      const bool foreOk = IsBlank(glyph) || VtScreen::PcColour(seen.fore) == cell.TextColor();
      if (!glyphOk || !backOk || !foreOk) {
        return "cell " + std::to_string(column) + "," + std::to_string(row) + ": shown " +
               Hex(seen.glyph) + " " + std::to_string(VtScreen::PcColour(seen.fore)) + "/" +
               std::to_string(VtScreen::PcColour(seen.back)) + ", expected " + Hex(glyph) + " " +
               std::to_string(cell.TextColor()) + "/" + std::to_string(cell.BackColor());
      }
    }
  }
  return "";
}

}  // namespace e2e
