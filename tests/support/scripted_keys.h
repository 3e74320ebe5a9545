// A console device for tests: keys from a script, the screen memory read
// directly. When the script runs out it ends the program with a status no
// real path uses, so a test never hangs waiting for a key.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "console/key_codes.h"
#include "console/side_panel.h"

inline constexpr int kScriptExhaustedStatus = 199;

// Key names for scripts.
namespace keys {
inline const KeyPress kEnter = KeyPress::Character(key_code::kEnter);
inline const KeyPress kEscape = KeyPress::Character(key_code::kEscape);
inline const KeyPress kSpace = KeyPress::Character(key_code::kSpace);
inline const KeyPress kBackspace = KeyPress::Character(key_code::kBackspace);
inline const KeyPress kUp = KeyPress::Extended(key_code::kUp);
inline const KeyPress kDown = KeyPress::Extended(key_code::kDown);
inline const KeyPress kLeft = KeyPress::Extended(key_code::kLeft);
inline const KeyPress kRight = KeyPress::Extended(key_code::kRight);
inline const KeyPress kPgUp = KeyPress::Extended(key_code::kPgUp);
inline const KeyPress kPgDn = KeyPress::Extended(key_code::kPgDn);
inline const KeyPress kAltD = KeyPress::Extended(key_code::kAltD);
inline KeyPress F(int n) {
  return KeyPress::Extended(key_code::FunctionKey(n));
}
inline KeyPress Char(char c) {
  return KeyPress::Character(static_cast<std::uint8_t>(c));
}
}  // namespace keys

class ScriptedKeys : public ConsoleDevice {
 public:
  ScriptedKeys() = default;
  ScriptedKeys(std::initializer_list<KeyPress> script) : script_(script) {}

  void Add(KeyPress key) { script_.push_back(key); }
  void Add(std::initializer_list<KeyPress> keys) { script_.insert(script_.end(), keys); }
  void Type(std::string_view text);  // each character as a typed key

  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override;
  // The room beside the screen this device claims (none unless a test sets it).
  PanelRoom SidePanelRoom() override { return panelRoom_; }
  void SetPanelRoom(PanelRoom room) { panelRoom_ = room; }
  // A resize while the program waits for the next key of the script (added
  // after this call): the room becomes `room` and the panel is laid out
  // again from inside the wait, as the terminal device does; no key comes
  // of it. With KeepScreens(), the panel after each is kept.
  void AddResize(PanelRoom room) { resizes_.push_back({script_.size(), room}); }
  const std::vector<SidePanelRecord>& PanelsAfterEachResize() const { return resized_; }
  // The next key of the script, read as ReadKeyPress reads it; none, rather
  // than the end, once the script has run out.
  std::optional<KeyPress> PollKeyPress(const ScreenMemoryRecord& screen) override;
  void Close(std::string_view closingText) override;

  std::size_t KeysRead() const { return next_; }
  std::size_t KeysLeft() const { return script_.size() - next_; }
  // The screen's write count when each key was asked for.
  const std::vector<std::uint64_t>& WritesAtEachRead() const { return writesAtRead_; }
  // With KeepScreens(), a copy of the screen memory and of the side panel as
  // they were at each read.
  void KeepScreens() { keepScreens_ = true; }
  const std::vector<ScreenMemoryRecord>& ScreensAtEachRead() const { return screens_; }
  const std::vector<SidePanelRecord>& PanelsAtEachRead() const { return panels_; }
  bool Closed() const { return closed_; }
  const std::string& ClosingText() const { return closingText_; }

 private:
  struct Resize {
    std::size_t beforeKey;
    PanelRoom room;
  };
  std::vector<KeyPress> script_;
  std::vector<Resize> resizes_;
  std::vector<SidePanelRecord> resized_;
  PanelRoom panelRoom_;
  std::size_t next_ = 0;
  std::vector<std::uint64_t> writesAtRead_;
  bool keepScreens_ = false;
  std::vector<ScreenMemoryRecord> screens_;
  std::vector<SidePanelRecord> panels_;
  bool closed_ = false;
  std::string closingText_;
};
