/*
 * Builds throwaway networks by running ip and nft through the shell, and judges each step by its
 * exit status alone, as their output is thrown away. A constructor that fails leaves Made() false
 * rather than throwing, so a caller asks before going on. Link and Plug cable namespaces that
 * already exist; Run and Nft start processes inside one, while Enter takes a thread of this
 * process there. Names carry the process id, by which a later run tells abandoned namespaces from
 * those in use.
 */
#include "support/network_namespace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "support/required_tool.h"

// Linux's own: elsewhere nothing enters a namespace, and none is made.
#ifdef FSTARTER_LINUX_TESTS
#include <sched.h>
#endif

namespace {

constexpr const char* kPrefix = "fst-";
constexpr const char* kNamespaces = "/run/netns";

// Makes one shell word of any text: a quote inside closes the word, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The exit status, or -1 when the shell could not be started or was ended by a signal.
int Shell(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Failures are ignored: the destructor also comes here for a namespace that was never made, and
// the folder exists only after EtcFile.
void Remove(const std::string& name) {
  Shell("ip netns delete " + name);
  std::error_code ignored;
  std::filesystem::remove_all("/etc/netns/" + name, ignored);
}

// The namespaces of runs that were killed before their destructors ran:
// named after a process that no longer exists.
void RemoveLeftOvers() {
  // Without the directory the iterator starts at its end, so there is nothing to do and nothing is
  // thrown.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kNamespaces, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kPrefix)) continue;
    // Skips the four characters of kPrefix and stops at the next dash: "fst-1234-2" gives 1234.
    const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + 4));
    // Signal 0 only asks whether the process exists; ESRCH alone means it does not, as EPERM comes
    // from a live one. A name without a number gives 0, which kill would take as the caller's own
    // process group.
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) Remove(name);
  }
}

}  // namespace

// The reasons no install step can mend come first, so such a run is not told to install ip or
// become root. `why` is left untouched on kReady.
NamespaceSupport CanMakeNetworkNamespaces(std::string* why) {
  if (!kLinuxTests) {
    *why = "network namespaces are Linux's; this build has FSTARTER_LINUX_TESTS off";
    return NamespaceSupport::kNotHere;
  }
  const char* unwanted = std::getenv("FSTARTER_NO_NAMESPACES");
  if (unwanted != nullptr && *unwanted != '\0') {
    *why = "FSTARTER_NO_NAMESPACES is set, as a package build sets it";
    return NamespaceSupport::kNotHere;
  }
  if (!OnPath("ip")) {
    *why = "ip (scripts/install-deps, Debian package iproute2)";
    return NamespaceSupport::kMissing;
  }
  if (geteuid() != 0) {
    *why = "root (network namespaces need CAP_NET_ADMIN: run the tests as root)";
    return NamespaceSupport::kMissing;
  }
  return NamespaceSupport::kReady;
}

NetworkNamespace::NetworkNamespace() {
  static std::once_flag tidied;
  std::call_once(tidied, RemoveLeftOvers);
  static std::atomic<int> serial{0};
  // The second namespace of process 1234 is "fst-1234-2"; RemoveLeftOvers reads the number back,
  // so the two must change together.
  name_ = kPrefix + std::to_string(getpid()) + "-" + std::to_string(++serial);
  if (!kLinuxTests) return;
  made_ = Shell("ip netns add " + name_) == 0;
  if (made_) made_ = Shell("ip -n " + name_ + " link set lo up") == 0;
}

NetworkNamespace::~NetworkNamespace() {
  if (kLinuxTests) Remove(name_);
}

std::string NetworkNamespace::Inside() const {
  return "ip netns exec " + name_;
}

int NetworkNamespace::Run(const std::string& command) const {
  return Shell(Inside() + " sh -c " + Quote(command));
}

bool NetworkNamespace::Nft(const std::string& rules) const {
  // The rules go in through standard input, so they need no quoting; pclose waits for nft and
  // yields its status.
  FILE* nft = popen((Inside() + " nft -f - >/dev/null 2>&1").c_str(), "w");
  if (nft == nullptr) return false;
  fwrite(rules.data(), 1, rules.size(), nft);
  const int status = pclose(nft);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool NetworkNamespace::EtcFile(const std::string& file, const std::string& contents) const {
  const std::filesystem::path folder = "/etc/netns/" + name_;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::ofstream out(folder / file, std::ios::binary);
  out << contents;
  return !error && out.good();
}

bool NetworkNamespace::Enter(const std::function<void()>& body) const {
  bool entered = false;
#ifdef FSTARTER_LINUX_TESTS
  // A thread's network namespace is its own (setns affects the caller
  // only), so the test's other threads stay where they are.
  std::thread inside([&] {
    const int fd = open((std::string(kNamespaces) + "/" + name_).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    entered = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    if (entered) body();
  });
  // The thread refers to `entered` and `body`, so it must end before this returns. An exception
  // leaving `body` would terminate the whole process.
  inside.join();
#else
  (void)body;
#endif
  return entered;
}

NetworkSwitch::NetworkSwitch() {
  made_ = space_.Made() && space_.Run("ip link add br0 type bridge && ip link set br0 up") == 0;
}

bool NetworkSwitch::Plug(const NetworkNamespace& machine,
                         const std::vector<std::string>& addresses) {
  static std::atomic<int> serial{0};
  // Both ends bear the same name, such as "fsb1", which works because they lie in different
  // namespaces; the serial keeps several cables to one switch apart.
  const std::string end = "fsb" + std::to_string(++serial);
  if (!made_ || Shell("ip link add " + end + " netns " + space_.Name() + " type veth peer name " +
                      end + " netns " + machine.Name()) != 0) {
    return false;
  }
  if (space_.Run("ip link set " + end + " master br0 && ip link set " + end + " up") != 0) {
    return false;
  }
  for (const std::string& address : addresses) {
    if (Shell("ip -n " + machine.Name() + " addr add " + address + " dev " + end) != 0)
      return false;
  }
  return Shell("ip -n " + machine.Name() + " link set " + end + " up") == 0;
}

bool Link(const NetworkNamespace& a, const std::vector<std::string>& aAddresses,
          const NetworkNamespace& b, const std::vector<std::string>& bAddresses) {
  // Made inside both at once, so no name is ever taken on this machine's side.
  static std::atomic<int> serial{0};
  const std::string end = "fsv" + std::to_string(++serial);
  if (Shell("ip link add " + end + " netns " + a.Name() + " type veth peer name " + end +
            " netns " + b.Name()) != 0)
    return false;
  for (const auto& [space, addresses] : {std::pair{&a, &aAddresses}, std::pair{&b, &bAddresses}}) {
    for (const std::string& address : *addresses) {
      if (Shell("ip -n " + space->Name() + " addr add " + address + " dev " + end) != 0)
        return false;
    }
    if (Shell("ip -n " + space->Name() + " link set " + end + " up") != 0) return false;
  }
  return true;
}
