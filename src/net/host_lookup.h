// The host's name made an IPv4 address without holding up the program: the
// resolver may take its whole timeout (10 to 30 seconds with the defaults)
// for a name server that never answers, and the waiting line, ESC and the
// ending signals must act meanwhile. So getaddrinfo runs in a child process
// that writes the answer to a pipe; giving up kills it. The child keeps
// none of the parent's handlers (a crash in a resolver module must not
// restore the parent's terminal) nor its descriptors, only the pipe.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dos/owned_descriptor.h"

// The host's IPv4 addresses (network order) in the resolver's order, each
// once; or, when it has none, the resolver's words (gai_strerror) in
// `error`. The join sends to the first and takes answers from any.
struct Ipv4Lookup {
  std::vector<std::uint32_t> addresses;
  std::string error;
};

// getaddrinfo in this process, for the child and for callers that may wait;
// the resolver seam's answer when one is set (net/seams.h).
Ipv4Lookup LookUpIpv4(const std::string& host);

class HostLookup {
 public:
  // Starts looking `host` up. A dotted address needs no resolver and no
  // child: it is answered at once.
  explicit HostLookup(const std::string& host);
  ~HostLookup();  // a child still asking is killed and waited for
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  // The answer once it is there; waits for it at most `timeoutMs`.
  std::optional<Ipv4Lookup> Answer(int timeoutMs);

 private:
  void Finish();
  std::optional<Ipv4Lookup> answer_;
  pid_t child_ = -1;
  OwnedDescriptor pipe_;
  std::string received_;
};
