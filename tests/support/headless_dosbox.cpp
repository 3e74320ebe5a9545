/*
 * Starts DOSBox as a child process and holds the probes the tests use around it: sockets, port
 * checks, file reads and tool checks. HeadlessDosBox owns the child through pid_, which
 * WaitForExit clears once it has reaped it, so the destructor kills and waits only for a child
 * that is still its own. HeadlessIpxServer builds on that: it starts DOSBox with the server
 * command, then polls UdpPortTaken until the port can no longer be bound.
 */
#include "support/headless_dosbox.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dos/program_execution.h"
#include "support/required_tool.h"

HeadlessDosBox::HeadlessDosBox(const std::vector<std::string>& commands,
                               const std::string& directory) {
  std::vector<std::string> arguments = {"dosbox"};
  // stdbuf makes the log line-buffered and then execs dosbox in its own place, so pid_ stays
  // DOSBox's and the destructor's kill reaches it.
  if (!directory.empty() && !FindOnPath("stdbuf").empty())
    arguments.insert(arguments.begin(), {"stdbuf", "-oL"});
  for (const std::string& command : commands) {
    arguments.push_back("-c");
    arguments.push_back(command);
  }
  // These pointers lead into the strings of `arguments`, which must not change from here on;
  // execvp needs the closing null.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const std::string log = directory.empty() ? "/dev/null" : directory + "/dosbox.log";
  // Set here, before the fork, as the child may call only what is safe then.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  pid_ = fork();
  // The parent leaves here, also when fork failed: pid_ is then -1 and Started() false. What
  // follows runs in the child alone.
  if (pid_ != 0) return;
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  execvp(argv[0], argv.data());
  // Reached only when execvp failed. _exit, unlike exit, leaves alone the stdio buffers and exit
  // handlers the child copied from the test process.
  _exit(127);
}

HeadlessDosBox::~HeadlessDosBox() {
  // Nothing was started, or WaitForExit has reaped it and the number may belong to another process
  // by now.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool HeadlessDosBox::WaitForExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return true;
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    // With WNOHANG waitpid gives 0 while the child runs, and its pid once it has ended and been
    // reaped.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

namespace {

// A UDP socket bound to `port` on every address; -1 when it cannot be.
int BoundUdpSocket(int port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int FreeUdpPort() {
  // Port 0 lets the system choose, and getsockname tells which it chose. The socket is closed
  // before returning, so that a server can bind the port itself.
  const int fd = BoundUdpSocket(0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

int LoopbackTcpConnection(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int LoopbackUdpSocket(int& port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // sin_port is still 0, so the system picks the port. Unlike in FreeUdpPort the socket stays open
  // and keeps it; the caller closes it. On failure `port` is left as it was.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool UdpPortTaken(int port) {
  const int fd = BoundUdpSocket(port);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  // A bind refused for another reason, such as EACCES on a privileged port, does not count as
  // taken.
  return errno == EADDRINUSE;
}

std::string DosBoxIpxOn() {
  return "config -set \"ipx ipx=true\"";
}

HeadlessIpxServer::HeadlessIpxServer(int port, const std::string& logDirectory)
    : port_(port),
      log_(logDirectory.empty() ? "" : logDirectory + "/dosbox.log"),
      dosbox_({DosBoxIpxOn(), "ipxnet startserver " + std::to_string(port)}, logDirectory) {
  // A bound port is the sign that the server is up. When the time runs out listening_ stays false,
  // and the caller has to ask Listening().
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (dosbox_.Started() && std::chrono::steady_clock::now() < until) {
    if (UdpPortTaken(port_)) {
      listening_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int HeadlessIpxServer::Slots() const {
  std::istringstream log(FileContents(log_));
  int slots = 0;
  for (std::string line; std::getline(log, line);)
    slots += line.starts_with("IPXSERVER: Connect from") ? 1 : 0;
  return slots;
}

std::string FileContents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  // For a file that did not open this inserts nothing and only sets failbit on `text`; str() then
  // gives an empty string.
  text << file.rdbuf();
  return text.str();
}

bool DosFixtureThere(const std::string& fixture) {
  if (!fixture.empty() && std::filesystem::exists(fixture)) return true;
  MissingTool("nasm (the DOS program of this test is assembled with it)",
              "scripts/install-deps, Debian package nasm, then configure again");
  return false;
}

bool DosBoxThere() {
  if (OnPath("dosbox")) return true;
  MissingTool("dosbox", "scripts/install-deps, Debian package dosbox");
  return false;
}

namespace {

// Whether /etc/hosts gives "localhost" an IPv4 address, as DOSBox's
// gethostbyname needs.
bool HostsNameLocalhost() {
  std::ifstream hosts("/etc/hosts");
  for (std::string line; std::getline(hosts, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string address;
    if (!(words >> address) || address.find('.') == std::string::npos) continue;
    for (std::string name; words >> name;) {
      if (name == "localhost") return true;
    }
  }
  return false;
}

}  // namespace

bool DosBoxIpxServerThere() {
  if (!DosBoxThere()) return false;
  if (HostsNameLocalhost()) return true;
  MissingTool(
      "'127.0.0.1 localhost' in /etc/hosts (DOSBox's IPX server connects its own client "
      "to localhost)",
      "a line '127.0.0.1 localhost' in /etc/hosts; .ci/run writes it");
  return false;
}
