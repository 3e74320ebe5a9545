#include "terminal/terminal_device.h"

#include <algorithm>
#include <csignal>
#include <string>
#include <utility>

#include "console/key_codes.h"
#include "dos/failure.h"
#include "terminal/ambiguous_width.h"
#include "terminal/late_input.h"
#include "terminal/terminal_modes.h"

namespace {

using failure_place::kReadTerminal;
using failure_place::kWaitForKeys;
using failure_place::kWriteTerminal;

// SIGINT reaches the decoder as the byte a typed Ctrl-C is.
constexpr char kCtrlCByte[] = {static_cast<char>(key_code::kCtrlC), '\0'};

}  // namespace

TerminalDevice::TerminalDevice(TerminalPort& port, TerminalCapabilities capabilities)
    : port_(port),
      capabilities_(std::move(capabilities)),
      style_(StyleFor(capabilities_)),
      decoder_(capabilities_.keys, capabilities_.utf8, capabilities_.escapeDelay) {
  // The frame's buffer grows to what the largest frame takes (about 4 KB at
  // 80 x 25) and keeps it: room reserved up front was 16 KB of the heap.
}

bool TerminalDevice::Start() {
  if (!port_.InstallSignals()) return false;
  port_.TakeSettings();
  return true;
}

KeyPress TerminalDevice::ReadKeyPress(const ScreenMemoryRecord& screen) {
  // The background work learns at once what the last key changed (a host's
  // lobby sends the new settings), before the wait.
  ServeBackground();
  bool shown = false;
  for (;;) {
    HandleSignals();
    if (relayOut_) {
      // The screen lays its panel out for the new room; no key comes of it.
      relayOut_ = false;
      LayOutSidePanelAgain();
    }
    if (!shown || repaint_) {
      // Whether more keys wait decides whether the panel is drawn now.
      if (!decoder_.HasKey() && SidePanel.writeCount != sent_.panelWriteCount) DrainReadable();
      Present(screen);
      shown = true;
      repaint_ = false;
    }
    if (TakeStopKey()) {
      StopForJobControl();
      continue;
    }
    if (KeyReady()) return decoder_.TakeKey();
    // Work that changed the screen has drawn it again: shown as any frame.
    if (WaitForInput()) shown = false;
  }
}

std::optional<KeyPress> TerminalDevice::PollKeyPress(const ScreenMemoryRecord& screen) {
  if (state_ != State::Active) return std::nullopt;
  bool drained = false;
  for (;;) {
    HandleSignals();
    if (relayOut_) {
      relayOut_ = false;
      LayOutSidePanelAgain();
    }
    Present(screen);  // only what changed: nothing when nothing did
    repaint_ = false;
    if (TakeStopKey()) {
      StopForJobControl();
      continue;
    }
    if (KeyReady()) return decoder_.TakeKey();
    // The look that finds nothing more also lets the decoder's deadline
    // pass, so a lone ESC typed before the last look comes out now.
    if (drained) return std::nullopt;
    const BackgroundWait plan = PlanBackgroundWait();
    drained = !TakeInput(port_.WaitBeside(port_.Now(), plan.watches));
    ServeBackground();
  }
}

// Keys typed while the screen cannot be shown (the size notice is up) wait in
// the decoder until it can: none is lost, and none acts on a menu the user
// cannot see. The Break key does not wait; it always stands first, as it
// empties the keys before it.
bool TerminalDevice::KeyReady() const {
  return decoder_.HasKey() && (!noticeFor_ || decoder_.NextKey() == KeyPress::Break());
}

// Ctrl-Z, where the program may stop itself, is not a key for the program:
// it stops it in turn with the keys before it, or at once while they wait.
bool TerminalDevice::TakeStopKey() {
  if (!port_.JobControlAvailable() || !decoder_.HasKey()) return false;
  const KeyPress ctrlZ = KeyPress::Character(key_code::kCtrlZ);
  if (noticeFor_) return decoder_.TakeFirst(ctrlZ);
  if (decoder_.NextKey() != ctrlZ) return false;
  decoder_.TakeKey();
  return true;
}

// Keys that arrived while the program was busy wait in the terminal; they
// are read into the decoder here (every one of them stays there) to see
// whether a Ctrl-C is among them.
bool TerminalDevice::BreakArrived() {
  if (state_ != State::Active) return false;
  do {
    HandleSignals();  // an ending signal ends here; SIGINT becomes a Ctrl-C
    if (decoder_.TakeFirst(KeyPress::Break())) return true;
  } while (TakeInput(port_.Wait(port_.Now())));
  return false;
}

PanelRoom TerminalDevice::SidePanelRoom() {
  const TerminalSize size = port_.Size();
  const int columns = size.columns - kScreenColumns - kPanelGap;
  if (columns < kLeastPanelColumns - kPanelGap || size.rows < kScreenRows) return {};
  return {std::min(columns, kMostPanelColumns), std::min(size.rows, kMostPanelRows),
          capabilities_.utf8 && !capabilities_.ambiguousWide, capabilities_.asciiOutline};
}

void TerminalDevice::Suspend() {
  if (state_ != State::Active) return;
  GiveBack(true);
  state_ = State::Suspended;
  // An ending signal during the wait for the terminal's answers: the
  // program ends there, and what it was about to start is not started.
  if (lateEndSignal_ != 0) EndBySignal(std::exchange(lateEndSignal_, 0));
}

void TerminalDevice::Resume() {
  if (state_ != State::Suspended) return;
  // A launcher that ended (or crashed) inside the alternate screen, with the
  // cursor hidden or the mouse reported, would leave the farewell there and
  // the shell after it unusable. A terminal that is gone shows nothing anyway.
  port_.Write(ModesAsFound(capabilities_));
  port_.InstallSignals();
  port_.TakeSettings();
  state_ = State::Active;
}

void TerminalDevice::Close(std::string_view closingText) {
  if (state_ == State::Closed) return;
  const bool active = state_ == State::Active;
  state_ = State::Closed;
  // Still in raw mode the text goes out byte for byte ("\r\n", not
  // "\r\r\n"); after Suspend the user's own settings apply, as to any output.
  GiveBack(active, endedBySignal_ ? std::string_view{} : closingText);
}

void TerminalDevice::EndBySignal(int signal) {
  endedBySignal_ = true;
  throw ProgramEnd{128 + signal};
}

// Leaves the full screen, puts `closingText` on the normal screen, then
// gives the settings and the signal handlers back (those only if held).
void TerminalDevice::GiveBack(bool held, std::string_view closingText) {
  const bool drawnOnNormalScreen = port_.InFullScreen() && capabilities_.enterAltScreen.empty();
  port_.LeaveFullScreen();
  if (!closingText.empty()) {
    std::string text;
    // Without an alternate screen the menu is still there: the closing
    // text stands on a cleared screen, as the console wrote it.
    if (drawnOnNormalScreen) text = "\x1b[H\x1b[2J";
    text += TextForTerminal(closingText, style_.glyphs);
    port_.Write(text);
  }
  if (!held) return;
  GiveBackSettings();
  port_.RemoveSignals();
  // What arrived while the terminal's answers were awaited, or after;
  // only an ending signal still matters.
  if (const int signal = port_.TakeSignals().endSignal; signal != 0 && lateEndSignal_ == 0) {
    lateEndSignal_ = signal;
  }
  sent_.Invalidate();
}

void TerminalDevice::HandleSignals() {
  const PendingSignals pending = port_.TakeSignals();
  if (pending.endSignal != 0) EndBySignal(pending.endSignal);
  // SIGINT is the Break key as a typed Ctrl-C is; the decoder empties the
  // keys typed before it.
  if (pending.breakKey) decoder_.Feed(std::string_view(kCtrlCByte, 1), port_.Now());
  if (pending.stop) StopForJobControl();
  if (pending.continued) {
    // Stopped by someone else: the shell may have changed the settings and
    // written over the screen.
    port_.TakeSettings();
    Repaint();
  }
  if (pending.resized) Repaint();
  // A stop may have come with a resize too: the room is asked again.
  if (pending.resized || pending.continued) relayOut_ = true;
}

void TerminalDevice::Repaint() {
  sent_.Invalidate();
  noticeFor_.reset();
  repaint_ = true;
}

// Ctrl-Z or SIGTSTP: the terminal goes back to the shell and the whole
// process group stops, as the terminal's own suspend key would do it.
void TerminalDevice::StopForJobControl() {
  port_.LeaveFullScreen();
  GiveBackSettings();
  port_.StopProcessGroup();
  // Continued (fg): take the terminal again and draw everything anew.
  port_.TakeSettings();
  Repaint();
}

void TerminalDevice::Present(const ScreenMemoryRecord& screen) {
  out_.clear();
  if (!port_.InFullScreen()) {
    out_ += port_.EnterFullScreen(capabilities_);
    out_ += ReportsOff();
    sent_.Invalidate();
    noticeFor_.reset();
  }
  const TerminalSize size = port_.Size();
  if (!asked_) AskWithFirstFrame(size);
  if (size.columns < kScreenColumns || size.rows < kScreenRows) {
    if (noticeFor_ != size) AppendTooSmallNotice(size.columns, size.rows, sent_, out_);
    noticeFor_ = size;
  } else {
    if (noticeFor_) sent_.Invalidate();
    noticeFor_.reset();
    // While more keys wait, the panel is left as it stands: each of them
    // would change it again (a held Down in the picker moves it map by map),
    // so only the last one's is drawn. The screen follows every key.
    sent_.terminalColumns = size.columns;
    sent_.terminalRows = size.rows;
    AppendFrame(screen, SidePanel, SidePanelRoom(), style_, sent_, out_, decoder_.HasKey());
  }
  Send(out_);
}

void TerminalDevice::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!port_.Write(bytes)) {
    const int err = errno;
    if (TerminalGone(err)) EndBySignal(SIGHUP);
    RaiseSystemError(err, true, kWriteTerminal, "cannot write to the terminal");
  }
}

// Sent just before the first frame, which draws over the glyph the width
// question leaves (on row 2, where its answer cannot be a key), and never
// waited for: the answers are taken as they come (TakeStartupAnswers).
void TerminalDevice::AskWithFirstFrame(const TerminalSize& size) {
  asked_ = true;
  if (capabilities_.utf8 && size.rows >= 2) out_ += kWidthQuestion;
  // The 16 colours only for want of knowing better: the terminal is asked.
  // Not the Linux console, which has no such palette and takes ESC ] for
  // its own palette commands.
  if (!capabilities_.noColour && !capabilities_.palette &&
      PaletteFor(capabilities_) == Palette::Ansi && !capabilities_.name.starts_with("linux")) {
    out_ += kColourQuestion;
  }
  out_ += kAttributesQuestion;
  askedAt_ = port_.Now();
}

// The answer to the first frame's question may still be on its way: it is
// waited for with the exit's own, so that neither reaches the shell, but
// never past the patience counted from the question. A terminal that has
// left it unanswered that long never answers, and the exit does not stand a
// second on it.
void TerminalDevice::GiveBackSettings() {
  LateInputWait wait;
  if (asked_ && !answers_.Answered()) {
    const Milliseconds left = askedAt_ + kLateInputPatience - port_.Now();
    wait.patienceMs =
        static_cast<int>(std::clamp<Milliseconds>(left, kUnansweredPatience, kLateInputPatience));
    wait.owedEarlier = 1;
  }
  port_.SetLateInputWait(wait);
  port_.GiveBackSettings();
}

// A terminal that draws box drawing two columns wide is drawn anew in plain
// ASCII, the panel too, once its answer comes; one that tells a colour of the
// 256-colour palette is drawn anew in the VGA's colours.
void TerminalDevice::TakeStartupAnswers(std::string_view bytes) {
  if (!asked_ || answers_.Answered()) return;
  answers_.Take(bytes);
  if (!answers_.Answered()) return;
  const bool wide = answers_.WidthColumns() == 2 && !capabilities_.ambiguousWide;
  const bool colours = answers_.ToldColour() && !capabilities_.answersColourQuery;
  if (!wide && !colours) return;
  capabilities_.ambiguousWide |= wide;
  capabilities_.answersColourQuery |= colours;
  style_ = StyleFor(capabilities_);
  if (wide) relayOut_ = true;  // the panel, too, in ASCII
  Repaint();
}

// Whatever the terminal holds already, read without waiting: keys typed
// ahead, or the rest of a sequence a read broke off. Whether more keys wait
// is then known before a frame is drawn.
void TerminalDevice::DrainReadable() {
  for (;;) {
    const PortInput input = port_.Wait(port_.Now());
    if (input.kind == PortInput::Kind::TimedOut) return;
    const bool bytes = input.kind == PortInput::Kind::Bytes;
    TakeInput(input);
    if (!bytes) return;  // a signal: handled before the frame
  }
}

// Waits for the terminal, a signal or the background work, whichever comes
// first; true when the work changed what the screen shows. A key never waits
// for the work: the work is served after the wait and never blocks.
bool TerminalDevice::WaitForInput() {
  const BackgroundWait plan = PlanBackgroundWait();
  std::optional<Milliseconds> deadline = decoder_.Deadline();
  if (plan.deadline) deadline = deadline ? std::min(*deadline, *plan.deadline) : *plan.deadline;
  TakeInput(port_.WaitBeside(deadline, plan.watches));
  return ServeBackground();
}

bool TerminalDevice::ServeBackground() {
  return !BackgroundWorks().empty() && ServeBackgroundWork(port_.Now());
}

// What one wait brought; false when it brought nothing (the deadline passed).
bool TerminalDevice::TakeInput(const PortInput& input) {
  switch (input.kind) {
    case PortInput::Kind::Bytes:
      TakeStartupAnswers(input.bytes);
      decoder_.Feed(input.bytes, port_.Now());
      return true;
    case PortInput::Kind::TimedOut:
      decoder_.Expire(port_.Now());
      return false;
    case PortInput::Kind::Woken:
      return true;
    case PortInput::Kind::Ended:
      EndBySignal(SIGHUP);
    case PortInput::Kind::ReadFailed:
      RaiseSystemError(input.error, false, kReadTerminal, "cannot read the terminal");
    case PortInput::Kind::WaitFailed:
      RaiseSystemError(input.error, false, kWaitForKeys, "cannot wait for keys");
  }
  return false;
}
