/*
 * Hands out keys from a list and notes the state of the screen before each one. Polling goes
 * through the same read, so both advance one position and leave the same records.
 */
#include "support/scripted_keys.h"

#include "dos/failure.h"

void ScriptedKeys::Type(std::string_view text) {
  for (char c : text) script_.push_back(KeyPress::Character(static_cast<std::uint8_t>(c)));
}

KeyPress ScriptedKeys::ReadKeyPress(const ScreenMemoryRecord& screen) {
  writesAtRead_.push_back(screen.writeCount);
  if (keepScreens_) {
    screens_.push_back(screen);
    panels_.push_back(SidePanel);
  }
  // Handled before the check for the end of the script, so a resize added after the last key still
  // takes place in a blocking read.
  for (const Resize& resize : resizes_) {
    if (resize.beforeKey != next_) continue;
    panelRoom_ = resize.room;
    LayOutSidePanelAgain();
    if (keepScreens_) resized_.push_back(SidePanel);
  }
  if (next_ >= script_.size()) throw ProgramEnd{kScriptExhaustedStatus};
  return script_[next_++];
}

std::optional<KeyPress> ScriptedKeys::PollKeyPress(const ScreenMemoryRecord& screen) {
  if (next_ >= script_.size()) return std::nullopt;
  return ReadKeyPress(screen);
}

void ScriptedKeys::Close(std::string_view closingText) {
  closed_ = true;
  closingText_ = closingText;
}
