// The seam between the console and whatever shows the screen memory and
// supplies keys: the terminal in the program, a script of keys in tests.
//
// No console operation knows which device is attached. The console calls
// ReadKeyPress whenever the program waits for a key; that is the moment a
// device presents the screen memory, so a frame is sent once per wait, never
// once per write.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/screen_memory.h"
#include "console/side_panel.h"

// One key as the PC keyboard reports it.
struct KeyPress {
  enum class Kind : std::uint8_t {
    Character,  // `code` is the character code (CP437)
    Extended,   // a key without a character: `code` is its PC scan code
    Break,      // Ctrl-Break: the program is to stop; the keys typed before it
                // are gone, as the PC's keyboard buffer is emptied
  };
  Kind kind = Kind::Character;
  std::uint8_t code = 0;

  static KeyPress Character(std::uint8_t c) { return {Kind::Character, c}; }
  static KeyPress Extended(std::uint8_t scan) { return {Kind::Extended, scan}; }
  static KeyPress Break() { return {Kind::Break, 0}; }
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Shows `screen` and waits for the next key. A device with room beside the
  // screen shows the global SidePanel there too (console/side_panel.h).
  virtual KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) = 0;

  // Shows `screen` and takes the next key if one is there, without waiting:
  // for a wait on something else (a network reply) that a key may cut short.
  // A device that cannot look ahead never has one.
  virtual std::optional<KeyPress> PollKeyPress(const ScreenMemoryRecord& screen) {
    (void)screen;
    return std::nullopt;
  }

  // Looks, without waiting, for what the next key wait would end the program
  // on, while the program is busy (rewriting files, about to start the
  // launcher): an ending signal ends it here as the key wait would; true when
  // the Break key is among what arrived. Keys typed ahead stay for later.
  virtual bool BreakArrived() { return false; }

  // The room beside the screen for the side panel, as the device knows it
  // now (a terminal's size changes); none for a device that shows only the
  // screen.
  virtual PanelRoom SidePanelRoom() { return {}; }

  // Hands the terminal to another program: the user's own terminal state comes
  // back and the signal handlers are the default ones ("interrupt vectors
  // swapped"), until Resume.
  virtual void Suspend() {}
  virtual void Resume() {}

  // Ends the session: the user's terminal state comes back for good, and
  // `closingText` (CP437, the text written since the screen was last cleared:
  // the farewell line, a message, "^C") is left standing on the normal screen.
  virtual void Close(std::string_view closingText) { (void)closingText; }
};

// The device the console uses; none until the program or a test attaches one.
// Only the console reaches it: screens and the launch suspend, resume and
// close it through the console's operations.
void AttachConsoleDevice(ConsoleDevice* device);
