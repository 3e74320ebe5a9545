/*
 * Builds a small network of three namespaces joined by two links, and runs miniupnpd in the middle
 * one on an nft table prepared for it. The constructor goes through links, routes, nft rules,
 * folder and daemon in that order, as each needs the ones before, and leaves made_ false when a
 * setup step it checks fails. Mappings then lists the chain the daemon fills, and Log reads the
 * file its output goes to. The destructor stops the daemon before it deletes the folder with its
 * configuration, pid file and log.
 */
#include "support/home_router.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/required_tool.h"

namespace {

// Runs `command` through the shell and drops its error output and exit status, so a command that
// failed and one that printed nothing both give an empty string.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[512];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
  pclose(pipe);
  return text;
}

// The interface that holds `address` inside `space`.
std::string InterfaceOf(const NetworkNamespace& space, const std::string& address) {
  std::istringstream words(Output("ip -n " + space.Name() + " -o addr show to " + address));
  std::string index, name;
  words >> index >> name;
  return name;
}

// The tables miniupnpd fills, and the LAN's masquerade.
std::string RouterRules(const std::string& wan) {
  // DaemonConfig names no table or chain, so the names here have to be those miniupnpd uses by
  // itself; Mappings reads prerouting_miniupnpd by name too.
  return "table inet filter {\n"
         "  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }\n"
         "  chain miniupnpd { }\n"
         "  chain prerouting { type nat hook prerouting priority -100; jump prerouting_miniupnpd; "
         "}\n"
         "  chain postrouting { type nat hook postrouting priority 100; jump "
         "postrouting_miniupnpd; "
         "oifname \"" +
         wan +
         "\" masquerade; }\n"
         "  chain prerouting_miniupnpd { }\n"
         "  chain postrouting_miniupnpd { }\n"
         "}\n";
}

std::string DaemonConfig(const std::string& wan, const std::string& lan, bool upnp, bool natpmp,
                         bool secure) {
  return "ext_ifname=" + wan + "\next_ip=" + kHomeOutsideAddress + "\nlistening_ip=" + lan +
         "\nenable_upnp=" + (upnp ? "yes" : "no") + "\nenable_natpmp=" + (natpmp ? "yes" : "no") +
         "\nsecure_mode=" + (secure ? "yes" : "no") +
         "\nsystem_uptime=yes\nnotify_interval=60\nclean_ruleset_interval=600\n"
         "uuid=fa7e0d00-0000-4000-8000-000000000027\n"
         "allow 1024-65535 192.168.77.0/24 1024-65535\ndeny 0-65535 0.0.0.0/0 0-65535\n";
}

}  // namespace

NamespaceSupport CanMakeHomeRouter(std::string* why) {
  const NamespaceSupport namespaces = CanMakeNetworkNamespaces(why);
  if (namespaces != NamespaceSupport::kReady) return namespaces;
  for (const char* tool : {"nft", "miniupnpd"}) {
    // /usr/sbin is looked at by hand, as it is often not on the PATH of an ordinary user.
    if (!OnPath(tool) && !std::filesystem::exists(std::string("/usr/sbin/") + tool)) {
      *why = std::string(tool) + " (scripts/install-deps: Debian packages nftables, " +
             "miniupnpd-nftables)";
      return NamespaceSupport::kMissing;
    }
  }
  return NamespaceSupport::kReady;
}

bool HaveHomeRouter() {
  std::string why;
  switch (CanMakeHomeRouter(&why)) {
    case NamespaceSupport::kReady:
      return true;
    case NamespaceSupport::kMissing:
      MissingTool(why, "the router tests make namespaces of their own");
      return false;
    case NamespaceSupport::kNotHere:
      NotHere("a home router of a test's own", why);
      return false;
  }
  return false;
}

HomeRouter::HomeRouter(bool upnp, bool natpmp, bool secure) {
  // The namespaces are members, made before this body runs. On each early return daemon_ is still
  // -1, so the destructor has no process to stop.
  if (!lan.Made() || !router.Made() || !wan.Made()) return;
  if (!Link(lan, {std::string(kHomeLanAddress) + "/24"}, router, {"192.168.77.1/24"}) ||
      !Link(router, {std::string(kHomeOutsideAddress) + "/24"}, wan,
            {std::string(kHomeWanAddress) + "/24"})) {
    return;
  }
  if (lan.Run("ip route add default via 192.168.77.1") != 0 ||
      router.Run("sysctl -qw net.ipv4.ip_forward=1") != 0) {
    return;
  }
  const std::string wanSide = InterfaceOf(router, kHomeOutsideAddress);
  const std::string lanSide = InterfaceOf(router, "192.168.77.1");
  if (wanSide.empty() || lanSide.empty() || !router.Nft(RouterRules(wanSide))) return;
  folder_ = (std::filesystem::temp_directory_path() / ("fst-router-" + router.Name())).string();
  std::filesystem::create_directories(folder_);
  // With both protocols off this is a plain masquerading router: no daemon runs, and it counts as
  // made.
  if (!upnp && !natpmp) {
    made_ = true;
    return;
  }
  // The temporary stream is destroyed at the end of the statement, so the file is written out and
  // closed before the daemon reads it.
  std::ofstream(folder_ + "/miniupnpd.conf")
      << DaemonConfig(wanSide, lanSide, upnp, natpmp, secure);
  // Everything the child needs is made before the fork: the test has threads.
  const std::string log = folder_ + "/miniupnpd.log";
  const std::string config = folder_ + "/miniupnpd.conf";
  const std::string pidFile = folder_ + "/miniupnpd.pid";
  const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t child = fork();
  if (child == 0) {
    dup2(logFd, 1);
    dup2(logFd, 2);
    // -d keeps miniupnpd in the foreground, and `ip netns exec` execs it without a fork, so the
    // child's pid is the daemon's and SIGTERM reaches it.
    execlp("ip", "ip", "netns", "exec", router.Name().c_str(), "miniupnpd", "-d", "-f",
           config.c_str(), "-P", pidFile.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (logFd >= 0) close(logFd);
  daemon_ = child;
  // Up once it listens for NAT-PMP or UPnP's HTTP on the inside.
  for (int tries = 0; tries < 100; ++tries) {
    if (std::filesystem::exists(folder_ + "/miniupnpd.pid")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // 0 means the daemon still runs; one that has ended, for instance with 127 because the exec
  // failed, gives its pid instead.
  made_ = daemon_ > 0 && waitpid(daemon_, nullptr, WNOHANG) == 0;
}

HomeRouter::~HomeRouter() {
  if (daemon_ > 0) {
    kill(daemon_, SIGTERM);
    waitpid(daemon_, nullptr, 0);
  }
  if (!folder_.empty()) {
    // With an error_code remove_all reports a failure there and does not throw out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string HomeRouter::Mappings() const {
  return Output(router.Inside() + " nft list chain inet filter prerouting_miniupnpd");
}

std::string HomeRouter::Log() const {
  std::ifstream in(folder_ + "/miniupnpd.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
