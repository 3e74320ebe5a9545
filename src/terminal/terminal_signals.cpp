#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "terminal/signal_wake.h"

namespace {

// Lock-free atomics, so that the handlers may set them and the key loop can
// take and clear each in one step: a signal arriving between a read and a
// clear would otherwise be lost.
std::atomic<int> endSignal{0};
std::atomic<int> breakKey{0};
std::atomic<int> stopRequested{0};
std::atomic<int> continued{0};
std::atomic<int> resized{0};
static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free atomics");
int wakePipe[2] = {-1, -1};

struct CrashRestore {
  volatile std::sig_atomic_t armed = 0;
  int fd = -1;
  termios settings{};
  std::array<char, 256> bytes{};
  std::size_t length = 0;
};
CrashRestore crash;

// Which signals are the program's, by number up to the largest any system
// has (SIGRTMAX is known only at run time on glibc and musl, and FreeBSD's
// real-time signals run from 65 to 126, past its NSIG); a number past
// kMostSignals is left alone. A signal is taken over only from its default
// action, and given back it gets that action again; only the crash signals,
// taken over whatever handled them, keep the action found, whole. A whole
// action kept for every number (152 bytes each on glibc) was 9,880 bytes of
// the program's heap, more than the screen's.
constexpr int kMostSignals = 1024;
std::bitset<kMostSignals> installed;
struct KeptAction {
  int signal = 0;
  struct sigaction action {};
};
constexpr std::size_t kMostKept = 16;  // the crash signals of the table, and room
std::array<KeptAction, kMostKept> kept;
std::size_t keptCount = 0;

bool Installed(int signal) {
  return signal > 0 && signal < kMostSignals && installed[static_cast<std::size_t>(signal)];
}

// What the signal had before the program took it.
struct sigaction ActionFound(int signal) {
  for (std::size_t i = 0; i < keptCount; ++i) {
    if (kept[i].signal == signal) return kept[i].action;
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  return byDefault;
}

bool jobControl = false;

void Wake() {
  const int savedErrno = errno;
  const char byte = 0;
  [[maybe_unused]] const auto ignored = write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

void OnEnd(int signal) {
  int none = 0;
  endSignal.compare_exchange_strong(none, signal);  // the first ending signal counts
  Wake();
}
void OnInterrupt(int) {
  breakKey = 1;
  Wake();
}
void OnStop(int) {
  stopRequested = 1;
  Wake();
}
void OnContinue(int) {
  continued = 1;
  Wake();
}
void OnResize(int) {
  resized = 1;
  Wake();
}

void OnCrash(int signal) {
  if (crash.armed != 0) {
    crash.armed = 0;
    [[maybe_unused]] const auto ignored = write(crash.fd, crash.bytes.data(), crash.length);
    tcsetattr(crash.fd, TCSANOW, &crash.settings);
  }
  // The signal is blocked until this handler returns; then the handler that
  // was there before (the default: a core dump) gets it.
  const struct sigaction found = ActionFound(signal);  // safe in a handler: no call but sigemptyset
  sigaction(signal, &found, nullptr);
  raise(signal);
}

struct Handler {
  int signal;
  void (*action)(int);
  bool crashes;
};
// Every signal whose default action ends the process is here: one the table
// missed would end the program with the terminal still in raw mode, in the
// alternate screen, without a cursor. The list varies by system; the
// real-time signals are added at installation.
const Handler kHandlers[] = {
    {SIGTERM, OnEnd, false},
    {SIGHUP, OnEnd, false},
    {SIGQUIT, OnEnd, false},
    {SIGPIPE, OnEnd, false},
    {SIGUSR1, OnEnd, false},
    {SIGUSR2, OnEnd, false},
    {SIGALRM, OnEnd, false},
    {SIGVTALRM, OnEnd, false},
    {SIGPROF, OnEnd, false},
    {SIGXCPU, OnEnd, false},  // the soft CPU limit: the hard one (SIGKILL) comes later
#if defined(__linux__) && defined(SIGIO)
    // Elsewhere SIGIO and SIGPWR are ignored by default. Each is guarded by
    // its own name too: Linux on MIPS, SPARC and Alpha has no SIGSTKFLT.
    {SIGIO, OnEnd, false},  // also SIGPOLL
#endif
#if defined(__linux__) && defined(SIGPWR)
    {SIGPWR, OnEnd, false},
#endif
#if defined(__linux__) && defined(SIGSTKFLT)
    {SIGSTKFLT, OnEnd, false},
#endif
    // A file-size limit (ulimit -f) then fails the write with EFBIG, which
    // ends the rewrite with a runtime error and its temporary file removed,
    // instead of killing the program in the middle of it.
    {SIGXFSZ, SIG_IGN, false},
    {SIGINT, OnInterrupt, false},
    {SIGTSTP, OnStop, false},
    {SIGCONT, OnContinue, false},
    {SIGWINCH, OnResize, false},
    {SIGSEGV, OnCrash, true},
    {SIGBUS, OnCrash, true},
    {SIGFPE, OnCrash, true},
    {SIGILL, OnCrash, true},
    {SIGABRT, OnCrash, true},
    {SIGTRAP, OnCrash, true},
    {SIGSYS, OnCrash, true},
#ifdef SIGEMT
    {SIGEMT, OnCrash, true},
#endif
};

void Catch(int signal, void (*action)(int), bool crashes) {
  if (signal <= 0 || signal >= kMostSignals || Installed(signal)) return;
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  // A signal ignored at start stays ignored, and one that something in the
  // process already handles (a profiler's SIGPROF, say) keeps its handler:
  // only the default action, which would end the program and leave the
  // terminal raw, is taken over.
  if (!crashes && current.sa_handler != SIG_DFL) return;
  struct sigaction mine {};
  mine.sa_handler = action;
  sigfillset(&mine.sa_mask);
  mine.sa_flags = crashes ? 0 : SA_RESTART;
  struct sigaction found {};
  if (crashes && current.sa_handler != SIG_DFL && keptCount == kMostKept) return;
  if (sigaction(signal, &mine, &found) != 0) return;
  installed.set(static_cast<std::size_t>(signal));
  if (crashes && found.sa_handler != SIG_DFL) kept[keptCount++] = {signal, found};
}

// pipe and fcntl, not pipe2, which macOS lacks. Both ends non-blocking: a
// handler must never wait on a full pipe, and the drain stops when it is empty.
bool MakeWakePipe() {
  int ends[2];
  if (pipe(ends) != 0) return false;
  for (const int fd : ends) {
    const int status = fcntl(fd, F_GETFL);
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 || status < 0 ||
        fcntl(fd, F_SETFL, status | O_NONBLOCK) != 0) {
      const int savedErrno = errno;
      close(ends[0]);
      close(ends[1]);
      errno = savedErrno;
      return false;
    }
  }
  wakePipe[0] = ends[0];
  wakePipe[1] = ends[1];
  return true;
}

}  // namespace

bool InstallTerminalSignals() {
  if (wakePipe[0] < 0 && !MakeWakePipe()) return false;
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  jobControl = stop.sa_handler != SIG_IGN;
  for (const Handler& handler : kHandlers) Catch(handler.signal, handler.action, handler.crashes);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Catch(signal, OnEnd, false);
#endif
  return true;
}

void RemoveTerminalSignals() {
  for (int signal = 1; signal < kMostSignals; ++signal) {
    if (!Installed(signal)) continue;
    const struct sigaction found = ActionFound(signal);
    sigaction(signal, &found, nullptr);
    installed.reset(static_cast<std::size_t>(signal));
  }
  keptCount = 0;
}

bool JobControlAvailable() {
  return jobControl;
}

int SignalWakeDescriptor() {
  return wakePipe[0];
}

bool EndingSignalArrived() {
  std::array<char, 64> drain{};
  while (wakePipe[0] >= 0 && read(wakePipe[0], drain.data(), drain.size()) > 0) {
  }
  return endSignal.load() != 0;
}

void WakeForPendingSignals() {
  if (wakePipe[1] < 0) return;
  if (endSignal.load() != 0 || breakKey.load() != 0 || stopRequested.load() != 0 ||
      continued.load() != 0 || resized.load() != 0) {
    Wake();
  }
}

PendingSignals TakePendingSignals() {
  // The pipe first: a signal arriving after this is still seen in its flag.
  std::array<char, 64> drain{};
  while (wakePipe[0] >= 0 && read(wakePipe[0], drain.data(), drain.size()) > 0) {
  }
  PendingSignals pending;
  pending.endSignal = endSignal.exchange(0);
  pending.breakKey = breakKey.exchange(0) != 0;
  pending.stop = stopRequested.exchange(0) != 0;
  pending.continued = continued.exchange(0) != 0;
  pending.resized = resized.exchange(0) != 0;
  return pending;
}

void UseDefaultStopAction(bool useDefault) {
  if (!Installed(SIGTSTP)) return;
  struct sigaction action {};
  action.sa_handler = useDefault ? SIG_DFL : OnStop;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

void PrepareCrashRestore(int fd, const termios& settings, std::string_view bytes) {
  crash.armed = 0;
  crash.fd = fd;
  crash.settings = settings;
  crash.length = std::min(bytes.size(), crash.bytes.size() - 1);
  if (crash.length > 0) std::memcpy(crash.bytes.data(), bytes.data(), crash.length);
  crash.armed = 1;
}

void ForgetCrashRestore() {
  crash.armed = 0;
}
