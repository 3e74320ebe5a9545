/*
 * Holds the controlling terminal open and moves it between the settings it was found with and raw
 * mode, and into and out of the full screen. Open must succeed first, since it fills the settings
 * that TakeSettings modifies and GiveBackSettings returns. The bytes that undo the full screen are
 * built on entering it, so that leaving and the crash handler send the same ones. While the
 * terminal is raw, entering or leaving the full screen prepares the crash restore anew, to match
 * what there is to undo.
 */
#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "console/screen_memory.h"
#include "terminal/late_input.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_wait.h"

namespace {

constexpr std::string_view kSaveMetaMode = "\x1b[?1036s";
constexpr std::string_view kMetaSendsEscape = "\x1b[?1036h";
constexpr std::string_view kRestoreMetaMode = "\x1b[?1036r";
constexpr std::string_view kResetColours = "\x1b[0m";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kHomeAndClear = "\x1b[H\x1b[2J";

void SetAttributes(int fd, int when, const termios& settings) {
  while (tcsetattr(fd, when, &settings) != 0 && errno == EINTR) {
  }
}

}  // namespace

TerminalSession::~TerminalSession() = default;

bool TerminalSession::Open() {
  fd_.Reset(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!fd_.IsOpen()) return false;
  if (!isatty(fd_.Get()) || tcgetattr(fd_.Get(), &found_) != 0) {
    const int err = errno;
    // Closing may overwrite errno, which the caller reads to learn why opening failed.
    fd_.Reset();
    errno = err;
    return false;
  }
  return true;
}

void TerminalSession::TakeSettings() {
  // Starts from the settings found, not the current ones, so taking the terminal again after a
  // stop gives the same raw mode.
  termios raw = found_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  SetAttributes(fd_.Get(), TCSANOW, raw);
  raw_ = true;
  PrepareCrashRestore(fd_.Get(), found_, fullScreen_ ? leaveBytes_ : std::string_view{});
}

void TerminalSession::GiveBackSettings() {
  if (!raw_) return;
  // Drained while still raw, so that late bytes are not echoed; TCSAFLUSH below then discards
  // whatever is still unread.
  DrainLateInput(fd_.Get(), lateWait_, SignalWakeDescriptor());
  ForgetCrashRestore();
  SetAttributes(fd_.Get(), TCSAFLUSH, found_);
  raw_ = false;
}

std::string TerminalSession::EnterFullScreen(const TerminalCapabilities& capabilities) {
  hasAltScreen_ = !capabilities.enterAltScreen.empty();
  std::string bytes;
  bytes += kSaveMetaMode;
  bytes += kMetaSendsEscape;
  bytes += capabilities.enterAltScreen;
  leaveBytes_ =
      std::string(kResetColours) + capabilities.leaveLineDrawing + std::string(kShowCursor);
  if (hasAltScreen_) {
    // A terminal may take the switch and stay on its one screen (GNU screen
    // with altscreen off, as Debian sets it): the menu would stay under the
    // farewell, the launcher's output or the shell's prompt. In the colours
    // just reset, so the cleared screen is the terminal's own.
    leaveBytes_ += kHomeAndClear;
    leaveBytes_ += capabilities.leaveAltScreen;
  } else {
    // With 25 rows this goes to row 25 and one line on, scrolling if that was the last; the
    // carriage return is explicit because raw mode turned output processing off.
    leaveBytes_ += "\x1b[" + std::to_string(kScreenRows) + "H\r\n";
  }
  leaveBytes_ += kRestoreMetaMode;
  fullScreen_ = true;
  if (raw_) PrepareCrashRestore(fd_.Get(), found_, leaveBytes_);
  return bytes;
}

void TerminalSession::LeaveFullScreen() {
  if (!fullScreen_) return;
  Write(leaveBytes_);
  fullScreen_ = false;
  // From here a crash puts back only the settings; the leaving bytes have already been sent.
  if (raw_) PrepareCrashRestore(fd_.Get(), found_, {});
}

bool TerminalSession::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd_.Get(), bytes.data(), bytes.size());
    if (written > 0) {
      // A terminal may take only part: of 4000 bytes with 1024 written, the loop goes on with the
      // other 2976.
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      const WaitOutcome outcome = WaitForOutputRoom(fd_.Get());
      if (outcome.kind == WaitOutcome::Kind::Failed) {
        errno = outcome.error;  // a wait that cannot be made would spin here
        return false;
      }
    } else if (written == 0 || errno != EINTR) {
      return false;  // a terminal that takes nothing is as good as gone
    }
  }
  return true;
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (ioctl(fd_.Get(), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return {kScreenColumns, kScreenRows};
  }
  return {size.ws_col, size.ws_row};
}
