#include "net/host_lookup.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "net/seams.h"

namespace {

Resolver testResolver;

}  // namespace

void SetResolver(Resolver resolver) {
  testResolver = std::move(resolver);
}

Ipv4Lookup LookUpIpv4(const std::string& host) {
  if (testResolver) return testResolver(host);
  addrinfo hints{};
  hints.ai_family = AF_INET;  // DOSBox's tunnel is IPv4 only
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  Ipv4Lookup lookup;
  if (status != 0) {
    lookup.error = gai_strerror(status);
    return lookup;
  }
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addrlen < sizeof(sockaddr_in)) continue;
    sockaddr_in address{};
    std::memcpy(&address, entry->ai_addr, sizeof address);
    const std::uint32_t each = address.sin_addr.s_addr;
    if (std::find(lookup.addresses.begin(), lookup.addresses.end(), each) ==
        lookup.addresses.end()) {
      lookup.addresses.push_back(each);
    }
  }
  freeaddrinfo(found);
  if (lookup.addresses.empty()) lookup.error = gai_strerror(EAI_NONAME);
  return lookup;
}

namespace {

// The child's answer on the pipe: "A" and the dotted addresses, each
// followed by a space, or "E" and the resolver's words.
std::string Encoded(const Ipv4Lookup& lookup) {
  if (!lookup.error.empty()) return "E" + lookup.error;
  std::string text = "A";
  for (const std::uint32_t address : lookup.addresses) {
    std::array<char, INET_ADDRSTRLEN> dotted{};
    in_addr each{};
    each.s_addr = address;
    if (inet_ntop(AF_INET, &each, dotted.data(), dotted.size()) != nullptr) {
      text += std::string(dotted.data()) + " ";
    }
  }
  return text;
}

Ipv4Lookup Decoded(const std::string& text) {
  Ipv4Lookup lookup;
  if (text.size() > 1 && text[0] == 'E') {
    lookup.error = text.substr(1);
    return lookup;
  }
  std::size_t at = 1;
  while (text.starts_with('A') && at < text.size()) {
    const std::size_t end = text.find(' ', at);
    if (end == std::string::npos) break;
    in_addr parsed{};
    if (inet_pton(AF_INET, text.substr(at, end - at).c_str(), &parsed) != 1) break;
    lookup.addresses.push_back(parsed.s_addr);
    at = end + 1;
  }
  if (lookup.addresses.empty() || at != text.size()) {
    lookup = Ipv4Lookup{{}, "the resolver stopped without an answer"};
  }
  return lookup;
}

// The highest signal number any system has (FreeBSD's real-time ones run to
// 126); sigaction refuses the numbers a system lacks.
constexpr int kMostSignals = 128;
// Room for the descriptors the child may have inherited, read before any
// is closed; more than this are closed by a count instead.
constexpr int kMostListed = 1024;

// The child keeps nothing of the parent's but its pipe: every handler the
// parent installed (its terminal restore after a crash, its signal pipe)
// back to the default, what it ignores still ignored, nothing blocked; every
// descriptor closed (the terminal, the parent's sockets and pipes), and
// the standard three on /dev/null for what a resolver module writes.
void ForgetTheParent(int pipeEnd) {
  for (int number = 1; number < kMostSignals; ++number) {
    struct sigaction action {};
    if (number == SIGKILL || number == SIGSTOP || sigaction(number, nullptr, &action) != 0) {
      continue;
    }
    if (action.sa_handler != SIG_IGN) std::signal(number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  std::array<int, kMostListed> inherited{};
  std::size_t count = 0;
  bool listed = false;
  if (DIR* folder = opendir("/dev/fd")) {
    listed = true;
    while (const dirent* entry = readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      if (entry->d_name[0] == '.' || fd == dirfd(folder)) continue;
      if (count == inherited.size()) listed = false;
      if (count < inherited.size()) inherited[count++] = fd;
    }
    closedir(folder);
  }
  if (!listed) {
    const long most = std::min(sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 0; fd < most; ++fd) {
      if (fd != pipeEnd) close(fd);
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (inherited[i] != pipeEnd) close(inherited[i]);
  }
  for (int fd = 0; fd <= 2; ++fd) {
    if (fd != pipeEnd && open("/dev/null", O_RDWR) < 0) break;
  }
}

[[noreturn]] void AnswerInChild(const std::string& host, int pipeEnd) {
  ForgetTheParent(pipeEnd);
  const std::string text = Encoded(LookUpIpv4(host));
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(pipeEnd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  _exit(0);
}

}  // namespace

HostLookup::HostLookup(const std::string& host) {
  in_addr dotted{};
  if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    answer_ = Ipv4Lookup{{dotted.s_addr}, {}};
    return;
  }

  std::array<int, 2> ends{};
  if (pipe(ends.data()) != 0) {
    answer_ = LookUpIpv4(host);  // no pipe to spare: asked here, as before
    return;
  }
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  child_ = fork();
  if (child_ == 0) {
    close(ends[0]);
    AnswerInChild(host, ends[1]);
  }
  close(ends[1]);
  if (child_ < 0) {
    close(ends[0]);
    answer_ = LookUpIpv4(host);
    return;
  }
  pipe_.Reset(ends[0]);
}

HostLookup::~HostLookup() {
  if (child_ > 0) kill(child_, SIGKILL);
  Finish();
}

void HostLookup::Finish() {
  pipe_.Reset();
  if (child_ > 0) {
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  child_ = -1;
}

std::optional<Ipv4Lookup> HostLookup::Answer(int timeoutMs) {
  if (answer_ || !pipe_.IsOpen()) return answer_;
  pollfd ready{pipe_.Get(), POLLIN, 0};
  const int polled = poll(&ready, 1, timeoutMs);
  if (polled <= 0) return std::nullopt;
  std::array<char, 512> buffer{};
  const ssize_t got = read(pipe_.Get(), buffer.data(), buffer.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return std::nullopt;
  if (got > 0) {
    received_.append(buffer.data(), static_cast<std::size_t>(got));
    return std::nullopt;  // the end of the pipe says the answer is whole
  }
  answer_ = Decoded(received_);
  Finish();
  return answer_;
}
