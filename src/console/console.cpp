/*
 * Turns text bytes into cells of the global ScreenMemory, and key presses from the attached device
 * into the byte codes ReadKey returns. Window, colours and waiting input live in one ConsoleState,
 * while the cursor lives in ScreenMemory. Writing does not call the device; it is handed the
 * screen memory when a key is waited for or polled. A Break leaves by throwing ProgramEnd, so
 * callers must let that pass.
 */
#include "console/console.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "console/console_device.h"
#include "console/pc_colours.h"
#include "console/screen_memory.h"
#include "dos/failure.h"

namespace {

// The window's corners are inclusive screen coordinates counted from 1, as the cursor's are; only
// MoveCursor's arguments are relative to the window.
struct ConsoleState {
  ConsoleWindow window{1, 1, kScreenColumns, kScreenRows};
  std::uint8_t textColor = 7;
  bool blink = false;
  std::uint8_t backColor = 0;
  bool scanCodePending = false;
  std::uint8_t pendingScanCode = 0;
  std::optional<KeyPress> polledKey;  // seen by KeyPressed, not yet read
  std::string closingText;
};

ConsoleState console;
ConsoleDevice* attachedDevice = nullptr;

constexpr std::size_t kClosingTextLimit = 4096;

// Packs the colours into the PC attribute byte: text in bits 0 to 3, background from bit 4, blink
// in bit 7. Text 7 on background 1 gives 0x17, or 0x97 with blink.
std::uint8_t Attribute() {
  return static_cast<std::uint8_t>(console.textColor | (console.backColor << 4) |
                                   (console.blink ? 0x80 : 0));
}

// Rows are copied from the top down, so each is read before it is overwritten. Cells outside the
// window stay, and the freed bottom row takes the current colours. In a window one row high
// nothing is copied and the row is just blanked.
void ScrollWindowUp() {
  const auto& w = console.window;
  for (int row = w.top; row < w.bottom; ++row) {
    for (int column = w.left; column <= w.right; ++column) {
      ScreenMemory.At(column, row) = ScreenMemory.At(column, row + 1);
    }
  }
  for (int column = w.left; column <= w.right; ++column) {
    ScreenMemory.At(column, w.bottom) = ScreenCell{' ', Attribute()};
  }
}

void NextRow() {
  if (ScreenMemory.cursorRow < console.window.bottom) {
    ++ScreenMemory.cursorRow;
  } else {
    ScrollWindowUp();
  }
}

void PutGlyph(char byte) {
  auto& cursorColumn = ScreenMemory.cursorColumn;
  ScreenMemory.At(cursorColumn, ScreenMemory.cursorRow) =
      ScreenCell{static_cast<std::uint8_t>(byte), Attribute()};
  // The wrap happens as soon as the last column is filled, not at the next glyph, so a glyph in
  // the window's bottom right corner scrolls it at once.
  if (++cursorColumn > console.window.right) {
    cursorColumn = console.window.left;
    NextRow();
  }
}

void PutByte(char byte) {
  auto& cursorColumn = ScreenMemory.cursorColumn;
  switch (byte) {
    case 7:
      ++ScreenMemory.beepCount;
      return;
    case 8:
      if (cursorColumn > console.window.left) --cursorColumn;
      return;
    // A line feed keeps the column and a carriage return keeps the row, so a full line end needs
    // both bytes.
    case 10:
      NextRow();
      return;
    case 13:
      cursorColumn = console.window.left;
      return;
    default:
      PutGlyph(byte);
  }
}

// Ctrl-Break: "^C" on a line of its own, then the end.
[[noreturn]] void EndWithBreak() {
  // Cleared first, so that "^C" is all the closing text holds when the program ends.
  console.closingText.clear();
  WriteText("^C\r\n");
  throw ProgramEnd{255};
}

}  // namespace

void AttachConsoleDevice(ConsoleDevice* device) {
  attachedDevice = device;
}

void InitConsole() {
  const ScreenCell& under = ScreenMemory.At(ScreenMemory.cursorColumn, ScreenMemory.cursorRow);
  console.window = {1, 1, kScreenColumns, kScreenRows};
  console.textColor = under.TextColor();
  console.backColor = under.BackColor();
  console.blink = false;
  console.scanCodePending = false;
}

void ClearScreen() {
  const auto& w = console.window;
  for (int row = w.top; row <= w.bottom; ++row) {
    for (int column = w.left; column <= w.right; ++column) {
      ScreenMemory.At(column, row) = ScreenCell{' ', Attribute()};
    }
  }
  ScreenMemory.cursorColumn = w.left;
  ScreenMemory.cursorRow = w.top;
  console.closingText.clear();
  ++ScreenMemory.writeCount;
}

void SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kScreenColumns || y2 > kScreenRows || x1 > x2 || y1 > y2) return;
  console.window = {x1, y1, x2, y2};
  ScreenMemory.cursorColumn = x1;
  ScreenMemory.cursorRow = y1;
}

void MoveCursor(int x, int y) {
  const auto& w = console.window;
  // In a window with columns 11 to 20, x = 1 is screen column 11 and x = 10 is column 20; x = 11
  // is ignored, and the cursor stays where it was.
  if (x < 1 || y < 1 || x > w.right - w.left + 1 || y > w.bottom - w.top + 1) return;
  ScreenMemory.cursorColumn = w.left + x - 1;
  ScreenMemory.cursorRow = w.top + y - 1;
}

void SetTextColor(int n) {
  // For example, 20 gives colour 4 with blink.
  console.textColor = static_cast<std::uint8_t>(n % 16);
  console.blink = n >= 16;
}

void SetBackColor(int n) {
  console.backColor = static_cast<std::uint8_t>(n % 8);
}

void WriteText(std::string_view text) {
  for (char byte : text) PutByte(byte);
  // A text that would pass the limit is left out whole, not cut; a shorter one after it may still
  // fit.
  if (console.closingText.size() + text.size() <= kClosingTextLimit) {
    console.closingText.append(text);
  }
  ++ScreenMemory.writeCount;
}

void WriteGlyphsAt(int x, int y, int back, int fore, std::string_view text) {
  SetBackColor(back);
  SetTextColor(fore);
  MoveCursor(x, y);
  // PutGlyph bypasses both the control bytes of PutByte and the closing text, so what is written
  // here does not show up in ConsoleClosingText.
  for (char byte : text) PutGlyph(byte);
  ++ScreenMemory.writeCount;
  SetBackColor(pc_colour::kBlack);
  SetTextColor(pc_colour::kLightGrey);
}

std::uint8_t ReadKey() {
  // The second half of an extended key comes before anything else: a key with scan code 72 returns
  // 0, and the next call returns 72 without asking the device.
  if (console.scanCodePending) {
    console.scanCodePending = false;
    return console.pendingScanCode;
  }
  if (attachedDevice == nullptr) throw std::logic_error("ReadKey without a console device");
  // A key that KeyPressed has already taken from the device is used first, which keeps the keys in
  // typing order.
  const KeyPress key =
      console.polledKey ? *console.polledKey : attachedDevice->ReadKeyPress(ScreenMemory);
  console.polledKey.reset();
  switch (key.kind) {
    case KeyPress::Kind::Extended:
      console.scanCodePending = true;
      console.pendingScanCode = key.code;
      return 0;
    case KeyPress::Kind::Break:
      EndWithBreak();
    case KeyPress::Kind::Character:
      break;
  }
  return key.code;
}

bool KeyPressed() {
  // A waiting scan code or polled key answers without a new poll, which would otherwise overwrite
  // the stored key.
  if (console.scanCodePending || console.polledKey) return true;
  if (attachedDevice == nullptr) return false;
  const std::optional<KeyPress> key = attachedDevice->PollKeyPress(ScreenMemory);
  if (key == KeyPress::Break()) EndWithBreak();  // not kept: it ended the program
  console.polledKey = key;
  return key.has_value();
}

void CheckBreak() {
  if (attachedDevice != nullptr && attachedDevice->BreakArrived()) EndWithBreak();
}

void SetCursorShape(std::uint8_t start, std::uint8_t end) {
  ScreenMemory.cursorStart = start;
  ScreenMemory.cursorEnd = end;
}

void WriteAt(int x, int y, int back, int fore, std::string_view text) {
  SetBackColor(back);
  SetTextColor(fore);
  MoveCursor(x, y);
  WriteText(text);
  // The colours are set to light grey on black, not restored to what they were before the call;
  // this also turns blink off.
  SetBackColor(pc_colour::kBlack);
  SetTextColor(pc_colour::kLightGrey);
}

void HideCursor() {
  SetCursorShape(0x20, 0x20);
}
void ShowCursor() {
  SetCursorShape(6, 7);
}

std::string_view ConsoleClosingText() {
  return console.closingText;
}

PanelRoom SidePanelRoomNow() {
  return attachedDevice != nullptr ? attachedDevice->SidePanelRoom() : PanelRoom{};
}

void SuspendConsole() {
  if (attachedDevice != nullptr) attachedDevice->Suspend();
}
void ResumeConsole() {
  if (attachedDevice != nullptr) attachedDevice->Resume();
}
void CloseConsole(bool keepClosingText) {
  if (attachedDevice == nullptr) return;
  attachedDevice->Close(keepClosingText ? std::string_view(console.closingText)
                                        : std::string_view());
}
ConsoleWindow CurrentWindow() {
  return console.window;
}
std::uint8_t CurrentAttribute() {
  return Attribute();
}

// Also drops a polled key and the closing text, which InitConsole leaves alone. The attached
// device and the screen memory, cursor included, are not touched.
void ResetConsole() {
  console = ConsoleState{};
}
