// Networks of a test's own, in Linux network namespaces: a host with two
// addresses, a link that loses packets (nftables), a resolver that never
// answers. Nothing a test does there reaches this machine's own interfaces.
//
//   NetworkNamespace host, player;          // each with its loopback up
//   if (!host.Made() || !player.Made()) ... // not root, no `ip`, not Linux
//   Link(host, {"10.0.0.2/24", "10.0.0.3/24"}, player, {"10.0.0.1/24"});
//   host.Nft("table inet loss { ... }");
//   host.Enter([&] { server = std::make_unique<HeadlessIpxServer>(); });
//   ... tmux with `player.Inside()` before the program ...
//
// Each namespace has a name no other run uses, and its destructor removes
// it (its end of a link with it), also when the test failed; ones that a
// killed run left behind are removed by the next run that makes one.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Whether this process may make namespaces (root, `ip` on PATH); when it may
// not, `why` says what is missing.
enum class NamespaceSupport {
  kReady,
  kMissing,  // an install step or root brings them: MissingTool
  // Not on this system (built without FSTARTER_LINUX_TESTS), or not wanted:
  // FSTARTER_NO_NAMESPACES set, as a package build sets it to run the tests
  // as any user runs them, root or not. NotHere.
  kNotHere,
};
NamespaceSupport CanMakeNetworkNamespaces(std::string* why);

class NetworkNamespace {
 public:
  NetworkNamespace();
  ~NetworkNamespace();
  NetworkNamespace(const NetworkNamespace&) = delete;
  NetworkNamespace& operator=(const NetworkNamespace&) = delete;

  bool Made() const { return made_; }
  const std::string& Name() const { return name_; }

  // The words that run a command inside: "ip netns exec NAME".
  std::string Inside() const;

  // Runs a shell command inside; its exit status (-1 when it could not run).
  int Run(const std::string& command) const;

  // Loads nftables rules (nft -f's language) inside; false when nft refused.
  bool Nft(const std::string& rules) const;

  // Puts `contents` in /etc/netns/NAME/`file`, which `ip netns exec` mounts
  // over /etc/`file` for what it runs (resolv.conf).
  bool EtcFile(const std::string& file, const std::string& contents) const;

  // Calls `body` on a thread of its own that has entered the namespace: the
  // sockets it makes and the processes it starts (forked from that thread)
  // are inside. False when the thread could not enter.
  bool Enter(const std::function<void()>& body) const;

 private:
  std::string name_;
  bool made_ = false;
};

// A veth cable between `a` and `b`, its ends up with the addresses given
// (CIDR: "10.0.0.2/24"), the first of each end its primary one.
bool Link(const NetworkNamespace& a, const std::vector<std::string>& aAddresses,
          const NetworkNamespace& b, const std::vector<std::string>& bAddresses);

// A LAN's switch: a namespace of its own holding a bridge, to which any
// number of machines are cabled, so that a broadcast of one reaches all.
//
//   NetworkSwitch lan;
//   lan.Plug(host, {"10.0.0.2/24"});
class NetworkSwitch {
 public:
  NetworkSwitch();
  bool Made() const { return made_; }
  // A cable from `machine` to the switch, its end up with the addresses.
  bool Plug(const NetworkNamespace& machine, const std::vector<std::string>& addresses);

 private:
  NetworkNamespace space_;
  bool made_ = false;
};
