// The network options' rules: what each combination of --host, --join and
// --port comes to, and the one line each wrong one gets.
#include "match/network_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Role = NetworkSettingsRecord::Role;

// One row of the table: the options as given, then the answer expected. The fields are filled by
// position, so a row that sets a late one, such as wait or root, has to spell out those before it.
// In a refused row the fields after error, apart from wait and root, are fillers nothing compares.
struct Case {
  bool host;
  // An empty optional means the option was not given, while an empty string means it was given
  // with no value. The two get different answers: {} for the port falls back to the default, "" is
  // refused as port ''.
  std::optional<std::string> join;
  std::optional<std::string> port;
  std::string error;  // empty: taken, as below
  Role role = Role::None;
  std::string hostName = "";
  int portNumber = kDefaultIpxPort;
  std::optional<std::string> wait = {};
  // Lowers the first port a host may take from 1024 to 1; a join may name port 1 without it.
  bool root = false;
  int waitSeconds = kDefaultJoinWait;
};

// Names the failing row by its options. The quotes keep an empty value or a leading blank visible,
// as in --port ' 30000'.
std::string Described(const Case& c) {
  return std::string(c.host ? "--host " : "") + (c.join ? "--join '" + *c.join + "' " : "") +
         (c.port ? "--port '" + *c.port + "' " : "") + (c.wait ? "--wait '" + *c.wait + "' " : "") +
         (c.root ? "(root)" : "");
}

TEST(NetworkOptions, TakenOrRefusedWithOneLine) {
  const std::string notAPort = " is not a number from 1024 to 65535\n";
  const std::string notAJoinPort = " is not a number from 1 to 65535\n";
  const std::string notAWait = " is not a number of seconds from 1 to 3600\n";
  // Starts with the closing quote, so the rows that use it leave theirs open: "fstarter: '::1" +
  // ipv6.
  const std::string ipv6 =
      "' is an IPv6 address; DOSBox's IPX network runs over IPv4 only, give the host's IPv4 "
      "address or name\n";
  // Limits are tried on both sides: 1023 and 65536 are refused to a host without root, 1024 and
  // 65535 taken. The spelling counts as well as the value: 0021213 is refused though 21213 lies in
  // the range.
  const std::vector<Case> cases = {
      {false, {}, {}, "", Role::None},
      {true, {}, {}, "", Role::Host},
      {true, {}, "1024", "", Role::Host, "", 1024},
      {true, {}, "65535", "", Role::Host, "", 65535},
      {false, "192.168.1.20", {}, "", Role::Join, "192.168.1.20"},
      {false, "duke-box.lan", {}, "", Role::Join, "duke-box.lan"},
      {false, "Duke3", "30000", "", Role::Join, "Duke3", 30000},
      {false, "10.0.0.1:30000", {}, "", Role::Join, "10.0.0.1", 30000},
      {false, "10.0.0.1:30000", "30000", "", Role::Join, "10.0.0.1", 30000},  // the same twice
      // DOSBox's own port: joining it needs no privilege, hosting it root.
      {false, "10.0.0.1:213", {}, "", Role::Join, "10.0.0.1", 213},
      {false, "10.0.0.1", "1", "", Role::Join, "10.0.0.1", 1},
      {true, {}, "213", "", Role::Host, "", 213, {}, true},
      {false, "h", {}, "", Role::Join, "h", kDefaultIpxPort, "1", false, 1},
      {false, "h", {}, "", Role::Join, "h", kDefaultIpxPort, "3600", false, 3600},
      {false, "h", {}, "fstarter: wait '0'" + notAWait, Role::Join, "", 0, "0"},
      {false, "h", {}, "fstarter: wait '3601'" + notAWait, Role::Join, "", 0, "3601"},
      {false, "h", {}, "fstarter: wait '1.5'" + notAWait, Role::Join, "", 0, "1.5"},
      {true,
       {},
       "0",
       "fstarter: port '0' is not a number from 1 to 65535\n",
       Role::Host,
       "",
       0,
       {},
       true},

      {true,
       "10.0.0.1",
       {},
       "fstarter: --host and --join cannot be used together: one machine "
       "hosts, the others join\n"},
      {false, {}, "30000", ""},  // the option table's rule refuses it before (app/options)
      {true, {}, "1023", "fstarter: port '1023'" + notAPort},
      {true, {}, "65536", "fstarter: port '65536'" + notAPort},
      {true, {}, "0021213", "fstarter: port '0021213'" + notAPort},
      {true, {}, "", "fstarter: port ''" + notAPort},
      {true, {}, "2e4", "fstarter: port '2e4'" + notAPort},
      {true, {}, "-30000", "fstarter: port '-30000'" + notAPort},
      {true, {}, " 30000", "fstarter: port ' 30000'" + notAPort},
      {false, "10.0.0.1:", {}, "fstarter: port ''" + notAJoinPort},
      {false, "10.0.0.1:0", {}, "fstarter: port '0'" + notAJoinPort},
      {false, "10.0.0.1:65536", {}, "fstarter: port '65536'" + notAJoinPort},
      {false, "10.0.0.1:http", {}, "fstarter: port 'http'" + notAJoinPort},
      {false, "10.0.0.1:30000", "30001",
       "fstarter: two ports given: 30001 in --port and 30000 in --join\n"},
      {false, "", {}, "fstarter: --join needs the host's name or IPv4 address\n"},
      {false, ":30000", {}, "fstarter: --join needs the host's name or IPv4 address\n"},
      {false, "::1", {}, "fstarter: '::1" + ipv6},
      {false, "fe80::1%eth0", {}, "fstarter: 'fe80::1%eth0" + ipv6},
      {false, "[2001:db8::1]:30000", {}, "fstarter: '[2001:db8::1]:30000" + ipv6},
      {false, "[::1]", {}, "fstarter: '[::1]" + ipv6},
      {false, "host;reboot", {}, "fstarter: 'host;reboot' is not a host name or an IPv4 address\n"},
      {false, "a b", {}, "fstarter: 'a b' is not a host name or an IPv4 address\n"},
      {false, "100%", {}, "fstarter: '100%' is not a host name or an IPv4 address\n"},
      {false, "\"x\"", {}, "fstarter: '\"x\"' is not a host name or an IPv4 address\n"},
      {false, "-c", {}, "fstarter: '-c' is not a host name or an IPv4 address\n"},
      {false, "h\xc3\xa9te", {}, "fstarter: 'h\xc3\xa9te' is not a host name or an IPv4 address\n"},
      {false,
       std::string(254, 'a'),
       {},
       "fstarter: '" + std::string(254, 'a') + "' is not a host name or an IPv4 address\n"},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a field left alone can be told from one written: no row expects
    // the host "before", and a host's row expects it emptied.
    NetworkSettingsRecord settings{Role::Host, "before", 4000};
    // An option not given is passed as a null pointer. The others point into the row itself, so
    // the table must outlive the call.
    const NetworkOptions options{c.host, c.join ? &*c.join : nullptr, c.port ? &*c.port : nullptr,
                                 c.wait ? &*c.wait : nullptr, c.root};
    EXPECT_EQ(ReadNetworkOptions(options, settings), c.error) << Described(c);
    // The error has to be tested too, since most refused rows leave role at its default, None. A
    // port alone also lands here: it returns no error and sets no role.
    if (c.error.empty() && c.role == Role::None) {
      // No role: the record is left as it was.
      EXPECT_EQ(settings.host, "before") << Described(c);
    } else if (c.error.empty()) {
      EXPECT_EQ(settings.role, c.role) << Described(c);
      EXPECT_EQ(settings.host, c.hostName) << Described(c);
      EXPECT_EQ(settings.port, c.portNumber) << Described(c);
      EXPECT_EQ(settings.waitSeconds, c.waitSeconds) << Described(c);
    } else {
      // A refusal must leave no field half set. With join 'h' and wait '0' the host is good in
      // itself, yet "before" must still stand.
      EXPECT_EQ(settings.role, Role::Host) << Described(c);  // untouched
      EXPECT_EQ(settings.host, "before") << Described(c);
      EXPECT_EQ(settings.port, 4000) << Described(c);
    }
  }
}

// The port is joined on with a colon, the same form --join takes in the table above.
TEST(NetworkOptions, JoinArgumentNamesThePortOnlyWhenNotTheDefault) {
  EXPECT_EQ(JoinArgument("192.168.1.20", kDefaultIpxPort), "192.168.1.20");
  EXPECT_EQ(JoinArgument("192.168.1.20", 30000), "192.168.1.20:30000");
}

}  // namespace
