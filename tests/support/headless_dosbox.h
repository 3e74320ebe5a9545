// DOSBox for tests, with no window and no sound (SDL's dummy drivers): a
// process of its own, started with DOS commands, ended with the object.
//
//   HeadlessIpxServer host;                   // `ipxnet startserver` on a free port
//   if (!host.Listening()) ...                // DOSBox did not come up
//   ... fstarter --join 127.0.0.1:<host.Port()> ...
//
// OnPath("dosbox") is the caller's to check first (support/required_tool.h).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class HeadlessDosBox {
 public:
  // Runs `dosbox -c COMMAND ...` in `directory` (the current one when empty),
  // its output into `directory`/dosbox.log, a line at a time (DOSBox leaves
  // a file's buffering to the C library, which would hold its lines until
  // it ends), or, without a directory, nowhere.
  explicit HeadlessDosBox(const std::vector<std::string>& commands,
                          const std::string& directory = {});
  ~HeadlessDosBox();  // ends it (SIGKILL) if still running, and waits for it
  HeadlessDosBox(const HeadlessDosBox&) = delete;
  HeadlessDosBox& operator=(const HeadlessDosBox&) = delete;

  bool Started() const { return pid_ > 0; }
  // Waits for it to end by itself; false when it has not within `limit`.
  bool WaitForExit(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
};

// A UDP port no one holds just now, for a server to take.
int FreeUdpPort();

// A UDP socket on 127.0.0.1 at a port the system picks, for a test's own
// peer of a join or a relay; its port in `port`. -1 when there is none.
int LoopbackUdpSocket(int& port);

// A TCP connection to 127.0.0.1:`port` (a lobby's), or -1.
int LoopbackTcpConnection(int port);

// Whether some process holds UDP `port` on every address, as DOSBox's
// server does once it listens: binding it ourselves fails.
bool UdpPortTaken(int port);

// DOSBox with IPX on and `ipxnet startserver PORT`: the host of a network
// match. The constructor waits (up to 20 s) until the server listens. With
// a `logDirectory` its log is kept there, and Slots counts the slots its
// server has given: one "IPXSERVER: Connect from" line each (a reconnect
// says "Reconnect from"), the host's own DOSBox's included.
class HeadlessIpxServer {
 public:
  explicit HeadlessIpxServer(int port = FreeUdpPort(), const std::string& logDirectory = {});
  int Port() const { return port_; }
  bool Listening() const { return listening_; }
  int Slots() const;

 private:
  int port_;
  std::string log_;
  HeadlessDosBox dosbox_;
  bool listening_ = false;
};

// The DOS commands that turn IPX on in DOSBox 0.74 at run time.
std::string DosBoxIpxOn();

// IPXDUMP.EXE, the DOS launcher that records whether an IPX driver answers
// and its command tail (tests/launch/fixtures/ipx_dump.asm), as the build
// names it to the test targets; empty where nasm was missing.
inline std::string IpxDumpFixture() {
#ifdef FSTARTER_IPX_FIXTURE
  return FSTARTER_IPX_FIXTURE;
#else
  return {};
#endif
}

// IPXHEAR.EXE, the DOS player of the match tests that broadcasts, sends to
// each node it hears and records whom it heard (fixtures/ipx_hear.asm);
// empty where nasm was missing or the target is not given it.
inline std::string IpxHearFixture() {
#ifdef FSTARTER_IPX_HEAR_FIXTURE
  return FSTARTER_IPX_HEAR_FIXTURE;
#else
  return {};
#endif
}

// Whether the assembled DOS program `fixture` (one of the above) is there,
// and whether DOSBox is on PATH: when not, the test is ended as for a
// missing tool (nasm, dosbox), skipped or, under CI, failed.
bool DosFixtureThere(const std::string& fixture);
bool DosBoxThere();

// DOSBox, and what its IPX server needs of the machine: `ipxnet startserver`
// connects the host's own IPX client to the name "localhost", which the
// resolver finds in /etc/hosts alone (a bare chroot has none, and then the
// host holds no slot of its own). Read from the file, never asked of the
// resolver. Ended as for a missing tool when either is missing.
bool DosBoxIpxServerThere();

// The whole of a file a DOS program wrote, or "" when there is none.
std::string FileContents(const std::string& path);
