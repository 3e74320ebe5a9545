// What the terminal shows compared with the screen memory the program's own
// code draws, for end-to-end tests.
#pragma once

#include <map>
#include <string>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "console/screen_memory.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"
#include "support/terminal_shows.h"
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

// The first cell where a pane of the program in a UTF-8 locale differs from
// `expected`, or "". A captured pane has no cursor to compare.
inline std::string FirstDifference(const VtScreen& shown, const ScreenMemoryRecord& expected) {
  static const GlyphTable glyphs = Utf8Glyphs();
  return ::FirstDifference(shown, expected, glyphs, CursorCompared::No);
}

}  // namespace e2e
