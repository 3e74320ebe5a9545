// What the router's answer comes to, as the child says it and the host is
// told it: the carrier-grade NAT and private ranges, the report line's
// reading, the panel's head and the advice.
#include "net/router_outcome.h"

#include <gtest/gtest.h>

#include "net/host_advice.h"

namespace {

// Holder, external address, lease and detail keep their defaults, so each test sets just the ones
// its case depends on.
RouterOutcome Of(RouterOutcome::Kind kind) {
  RouterOutcome outcome;
  outcome.kind = kind;
  outcome.protocol = "UPnP";
  return outcome;
}

TEST(RouterOutcome, OnlyAnAddressTheInternetReachesIsPublic) {
  for (const char* address :
       {"203.0.113.7", "11.77.0.1", "100.63.255.255", "100.128.0.0", "172.32.0.1", "8.8.8.8"}) {
    EXPECT_TRUE(IsPublicIpv4(address)) << address;
  }
  // Text that is not exactly a dotted quad counts as not public too, even with one trailing space.
  for (const char* address :
       {"100.64.0.1", "100.127.255.254", "10.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.1.1",
        "127.0.0.1", "169.254.1.1", "0.0.0.0", "224.0.0.1", "255.255.255.255", "", "1.2.3",
        "1.2.3.4 ", "example.com"}) {
    EXPECT_FALSE(IsPublicIpv4(address)) << address;
  }
}

TEST(RouterOutcome, EveryReportReadsBackAndNothingElseIsOne) {
  RouterOutcome open = Of(RouterOutcome::Open);
  open.external = "203.0.113.7";
  open.leaseSeconds = 3600;
  RouterOutcome taken = Of(RouterOutcome::Taken);
  taken.holder = "192.168.1.30";
  // The holder stays empty here and must survive the round trip, yet a bare "taken UPnP" is
  // refused below, so the line has to mark an unknown holder somehow.
  RouterOutcome takenUnknown = Of(RouterOutcome::Taken);
  takenUnknown.protocol = "NAT-PMP";
  RouterOutcome cgnat = Of(RouterOutcome::CarrierNat);
  cgnat.external = "100.64.3.4";
  RouterOutcome failed = Of(RouterOutcome::Failed);
  // The spaces must come back intact, so the detail cannot be read as a single word.
  failed.detail = "606 Action not authorized";
  // Built without Of, so the protocol keeps its default in the comparison with what is read back.
  RouterOutcome none;
  none.kind = RouterOutcome::NoGateway;
  for (const RouterOutcome& outcome : {open, taken, takenUnknown, cgnat, failed, none}) {
    const std::string line = RouterReportLine(outcome);
    EXPECT_EQ(ReadRouterReport(line), outcome) << line;
  }
  // Among these are a missing lease, a negative one, an unknown protocol, a host name in place of
  // an address and extra text after "none".
  for (const char* line :
       {"", "open UPnP 203.0.113.7", "open UPnP 203.0.113.7 -5", "open PCP 203.0.113.7 60",
        "open UPnP host.example 60", "taken UPnP", "cgnat NAT-PMP x", "hello", "none more"}) {
    EXPECT_FALSE(ReadRouterReport(line)) << line;
  }
  // An overlong detail is refused, not cut short.
  EXPECT_FALSE(ReadRouterReport("failed UPnP " + std::string(300, 'x')));
}

TEST(RouterOutcome, TheHeadAndTheAdviceSayWhereInternetPlayersStand) {
  RouterOutcome open = Of(RouterOutcome::Open);
  open.external = "203.0.113.7";
  // While the answer is pending the head claims neither Internet nor LAN only.
  EXPECT_EQ(HostRoleLine(21213, Of(RouterOutcome::Asking)), "Hosting on UDP port 21213");
  EXPECT_EQ(HostRoleLine(21213, open),
            "Hosting on UDP port 21213, open to the Internet at 203.0.113.7");
  for (const auto kind : {RouterOutcome::Taken, RouterOutcome::CarrierNat, RouterOutcome::NoGateway,
                          RouterOutcome::Failed, RouterOutcome::Off}) {
    EXPECT_EQ(HostRoleLine(21213, Of(kind)), "Hosting on UDP port 21213, LAN only");
  }
  // The newline in the expected text proves that port 21213 is left out of the address, while
  // 30000 has to be spelled out.
  EXPECT_TRUE(RouterAdvice(21213, open)
                  .starts_with("Players on the Internet: fstarter --join 203.0.113.7\n"));
  EXPECT_TRUE(RouterAdvice(30000, open)
                  .starts_with("Players on the Internet: fstarter --join 203.0.113.7:30000\n"));
  RouterOutcome taken = Of(RouterOutcome::Taken);
  taken.holder = "192.168.1.30";
  EXPECT_NE(RouterAdvice(21213, taken).find("to 192.168.1.30; it was left to it"),
            std::string::npos);
  RouterOutcome cgnat = Of(RouterOutcome::CarrierNat);
  cgnat.external = "100.64.3.4";
  EXPECT_NE(RouterAdvice(21213, cgnat)
                .find("not public (carrier-grade NAT): players on the "
                      "Internet cannot reach this host"),
            std::string::npos)
      << RouterAdvice(21213, cgnat);
  cgnat.external = "192.168.0.1";
  EXPECT_NE(RouterAdvice(21213, cgnat).find("or another router in front"), std::string::npos);
  EXPECT_EQ(RouterAdvice(21213, Of(RouterOutcome::Off)), "") << "today's advice alone";
  // With true as the last argument the notice drops its port-forwarding advice; the shorter call
  // below keeps it.
  const std::string forwarded = HostNotice({"192.168.1.20"}, 21213, "", true);
  EXPECT_EQ(forwarded.find("forwarded to this machine"), std::string::npos) << forwarded;
  EXPECT_NE(HostNotice({"192.168.1.20"}, 21213).find("forwarded to this machine"),
            std::string::npos);
  EXPECT_EQ(RouterAdvice(21213, Of(RouterOutcome::Asking)), "");
}

}  // namespace
