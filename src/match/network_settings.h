// The network match asked for on the command line: whether this machine
// hosts DOSBox's IPX network, joins one, or plays without (the menu's own
// match is the same either way), and where. The command line reads it
// once, into the launch's options.
//
// DOSBox tunnels IPX over UDP on IPv4 only, and the host reaches DOSBox as
// a word of its argument vector and of one of its batch lines, so a host is
// taken only as a host name or an IPv4 address: letters, digits, dots and
// hyphens, not beginning with a hyphen.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kDefaultIpxPort = 21213;  // hosting on DOSBox's own 213 needs root
inline constexpr int kLowestHostPort = 1024;   // below it, only for root
inline constexpr int kDefaultJoinWait = 60;    // seconds, from F10
inline constexpr int kLongestJoinWait = 3600;

struct NetworkSettingsRecord {
  enum Role { None, Host, Join };
  Role role = None;
  std::string host;  // Join: the host as given, a name or an IPv4 address;
                     // "" under --lan until the search before the menu fills it
  int port = kDefaultIpxPort;
  int waitSeconds = kDefaultJoinWait;  // Join: how long to wait for the host's server
  bool fromLan = false;                // Join: the host is the one a search of the LAN finds
};

// What the command line gave for the network; each text is absent when its
// option was not given.
struct NetworkOptions {
  bool host = false;                  // --host
  const std::string* join = nullptr;  // --join HOST[:PORT]
  const std::string* port = nullptr;  // --port N
  const std::string* wait = nullptr;  // --wait SECONDS
  bool root = false;                  // may host below port 1024
  bool again = false;                 // --again: the role may come from the record
  bool lan = false;                   // --lan: joins the host a search finds
};

// Fills in `settings` from the options and returns "", or returns the one
// line (with its newline) that says what is wrong and leaves `settings` as
// it was: both roles, a port that is not a number from 1 to 65535 (in
// --port or after the colon; from 1024 for hosting, unless root), the port
// given twice and different, a wait that is not
// a number of seconds from 1 to 3600, an empty host, an IPv6 address, a
// host with a character no host name or IPv4 address has. With neither
// role the options are not read (the option table refuses --port and
// --wait without one) and `settings` is left as it was.
std::string ReadNetworkOptions(const NetworkOptions& options, NetworkSettingsRecord& settings);

// What the others type to join a host at `address` on `port`: the address,
// and ":PORT" unless it is the default.
std::string JoinArgument(std::string_view address, int port);

// With --again and no role on the line: `options`' port and wait change
// `recorded`'s, read by its role's rules (hosting below 1024 only for
// root; a wait only for a join). Returns "", or the one line that says what
// is wrong and leaves `recorded` as it was: no recorded role for them, a
// wait for a host, a port or a wait out of its bounds.
std::string ReadAgainNetworkOptions(const NetworkOptions& options, NetworkSettingsRecord& recorded);
