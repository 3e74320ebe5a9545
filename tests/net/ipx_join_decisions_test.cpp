// The join's decisions on a made-up clock: every way a host (or someone
// else) can behave is a row, run in no time. A row's peer answers each
// registration the join sends with datagrams that arrive later, from a
// source; strangers' datagrams arrive when the row says. The run records
// when each registration went out and how and when the join ended.
#include "net/ipx_join_decisions.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/ipx_registration.h"

namespace {

using std::chrono::milliseconds;
using Bytes = std::vector<std::uint8_t>;
using Clock = IpxJoinDecisions::Clock;

constexpr std::uint16_t kPort = 21213;

std::uint32_t Dotted(const char* text) {
  in_addr address{};
  inet_pton(AF_INET, text, &address);
  return address.s_addr;
}

// The player's socket: 10.0.0.1, port 24000.
const IpxAssignedNode kOwn{{10, 0, 0, 1}, 24000};
const UdpSource kHost{Dotted("10.0.0.2"), kPort};
const UdpSource kHostsOther{Dotted("10.0.0.3"), kPort};
const UdpSource kStranger{Dotted("10.0.0.66"), kPort};

Bytes Of(const std::array<std::uint8_t, kIpxHeaderBytes>& header) {
  return Bytes(header.begin(), header.end());
}

// The answer DOSBox's server gives a registration from `node`.
Bytes AnswerTo(IpxAssignedNode node) {
  return Of(IpxRegistrationReply(node, {}));
}

Bytes GamePacket() {
  Bytes packet(40, 0x33);
  packet[0] = packet[1] = 0xFF;
  packet[2] = 0;
  packet[3] = 40;
  return packet;
}

struct Arrival {
  long long at;  // ms after F10
  Bytes datagram;
  UdpSource from;
};

// What arrives for the `n`-th registration (from 1), sent at `sentAt` ms.
using PeerBehaviour =
    std::function<std::vector<Arrival>(int n, long long sentAt, const Bytes& request)>;

// DOSBox's server at `from`: each request from `after` ms on is answered
// `delay` ms later, unless `answers(n)` says it is lost.
PeerBehaviour Server(
    long long after = 0, long long delay = 1, UdpSource from = kHost,
    std::function<bool(int)> answers = [](int) { return true; }) {
  return [=](int n, long long sentAt, const Bytes& request) -> std::vector<Arrival> {
    if (sentAt < after || !answers(n)) return {};
    IpxAssignedNode source{};
    std::copy(request.begin() + 22, request.begin() + 26, source.address.begin());
    source.port = static_cast<std::uint16_t>(request[26] << 8 | request[27]);
    return {{sentAt + delay, AnswerTo(source), from}};
  };
}

PeerBehaviour Nobody() {
  return [](int, long long, const Bytes&) { return std::vector<Arrival>{}; };
}

struct Row {
  const char* what;
  long long patience;
  PeerBehaviour peer;
  std::vector<Arrival> unasked;  // strangers' datagrams, or the host's unasked
  JoinOutcome outcome;
  long long endsAt;                   // ms after F10
  std::vector<long long> sends = {};  // when each registration went out; not checked when empty
  std::vector<std::uint32_t> hostAddresses = {kHost.address};
  std::optional<long long> resolvedAt = 0;
  std::optional<UdpSource> elsewhere = std::nullopt;  // an answer from there, not taken
};

struct JoinRun {
  JoinOutcome outcome = JoinOutcome::Waiting;
  long long endsAt = -1;
  std::vector<long long> sends;
  int wakes = 0;
  std::optional<IpxAssignedNode> node;
  UdpSource server;
  std::optional<UdpSource> elsewhere;
};

long long Ms(Clock::time_point t, Clock::time_point since) {
  return std::chrono::duration_cast<milliseconds>(t - since).count();
}

// The join as the driver runs it, on the made-up clock: Tick, send, sleep
// until the wake or the next arrival, hand over what arrived.
JoinRun Simulate(const Row& row) {
  const Clock::time_point since = Clock::time_point{} + std::chrono::hours(1);
  IpxJoinDecisions decisions(since, milliseconds(row.patience));
  std::multimap<long long, Arrival> pending;
  for (const Arrival& a : row.unasked) pending.emplace(a.at, a);
  JoinRun run;
  long long now = 0;
  bool resolved = false;
  while (run.wakes < 10000) {
    ++run.wakes;
    const Clock::time_point at = since + milliseconds(now);
    if (!resolved && row.resolvedAt && now >= *row.resolvedAt) {
      decisions.Resolved(at, row.hostAddresses, kPort, kOwn);
      resolved = true;
    }
    const JoinStep step = decisions.Tick(at);
    if (step.sendRequest) {
      run.sends.push_back(now);
      const Bytes request = Of(decisions.Request());
      for (const Arrival& a : row.peer(static_cast<int>(run.sends.size()), now, request))
        pending.emplace(a.at, a);
    }
    if (step.outcome != JoinOutcome::Waiting) {
      run.elsewhere = decisions.AnsweredElsewhere();
      run.outcome = step.outcome;
      run.endsAt = now;
      return run;
    }
    long long next = Ms(step.wake, since);
    if (!pending.empty()) next = std::min(next, pending.begin()->first);
    if (!resolved && row.resolvedAt) next = std::min(next, *row.resolvedAt);
    if (next <= now && (pending.empty() || pending.begin()->first > now)) {
      ADD_FAILURE() << row.what << ": woken again at once at " << now << " ms (a busy wait)";
      return run;
    }
    now = std::max(now, next);
    while (!pending.empty() && pending.begin()->first <= now) {
      const Arrival a = pending.begin()->second;
      pending.erase(pending.begin());
      if (decisions.Received(since + milliseconds(now), a.datagram, a.from)) {
        run.outcome = JoinOutcome::Joined;
        run.endsAt = now;
        run.node = ParseIpxRegistrationReply(decisions.Answer());
        run.server = decisions.Server();
        return run;
      }
    }
  }
  ADD_FAILURE() << row.what << ": never ended";
  return run;
}

// At once, then after 250 ms, the wait doubling to 2 s, and at `deadline`.
std::vector<long long> BackingOffUntil(long long deadline) {
  std::vector<long long> times;
  long long wait = 250;
  for (long long t = 0; t < deadline; t += wait, wait = std::min(wait * 2, 2000LL))
    times.push_back(t);
  times.push_back(deadline);
  return times;
}

TEST(IpxJoinDecisions, HowEachHostBehaviourEnds) {
  const std::vector<Row> rows = {
      {"a host that is up answers the first registration",
       2000,
       Server(),
       {},
       JoinOutcome::Joined,
       1,
       {0}},
      {"the first answer lost: the resend 250 ms later is answered",
       2000,
       Server(0, 1, kHost, [](int n) { return n >= 2; }),
       {},
       JoinOutcome::Joined,
       251,
       {0, 250}},
      {"no server: registrations backing off from 250 ms, the last at the deadline, then a "
       "second for its answer",
       2000,
       Nobody(),
       {},
       JoinOutcome::NoServer,
       3000,
       BackingOffUntil(2000)},
      {"a patience off the 250 ms beat: the last registration still at the deadline",
       1900,
       Nobody(),
       {},
       JoinOutcome::NoServer,
       2900,
       BackingOffUntil(1900)},
      {"a server up 150 ms before the deadline answers the last registration",
       2000,
       Server(1850),
       {},
       JoinOutcome::Joined,
       2001},
      {"the last registration's answer 990 ms late is taken",
       2000,
       Server(2000, 990),
       {},
       JoinOutcome::Joined,
       2990},
      {"an answer more than a second after the deadline is not",
       2000,
       Server(2000, 1010),
       {},
       JoinOutcome::NoServer,
       3000},
      {"a host 59.35 s late with the default 60 s patience",
       60000,
       Server(59350),
       {},
       JoinOutcome::Joined,
       59751,
       BackingOffUntil(59750)},
      {"the resends back off to one every 2 s",
       20000,
       Nobody(),
       {},
       JoinOutcome::NoServer,
       21000,
       {0, 250, 750, 1750, 3750, 5750, 7750, 9750, 11750, 13750, 15750, 17750, 19750, 20000}},
      {"an echo of the registration is no answer",
       1000,
       [](int, long long sentAt, const Bytes& request) {
         return std::vector<Arrival>{{sentAt + 1, request, kHost}};
       },
       {},
       JoinOutcome::NotAServer,
       2000},
      {"the host's second address answers a join of its name",
       2000,
       Server(0, 1, kHostsOther),
       {},
       JoinOutcome::Joined,
       1,
       {0},
       {kHost.address, kHostsOther.address}},
      {"behind address translation the server names the router's node: the next "
       "registration, at once, names it, and its answer is taken",
       2000,
       [](int, long long sentAt, const Bytes&) {
         return std::vector<Arrival>{{sentAt + 1, AnswerTo({{203, 0, 113, 7}, 61000}), kHost}};
       },
       {},
       JoinOutcome::Joined,
       2,
       {0, 1}},
      {"a resolver that never answers",
       2000,
       Nobody(),
       {},
       JoinOutcome::ResolverSilent,
       3000,
       {},
       {kHost.address},
       std::nullopt},
      {"a name resolved 1.5 s late is still asked until the deadline",
       2000,
       Server(0, 1),
       {},
       JoinOutcome::Joined,
       1501,
       {1500},
       {kHost.address},
       1500},
  };
  for (const Row& row : rows) {
    const JoinRun run = Simulate(row);
    EXPECT_EQ(run.outcome, row.outcome) << row.what;
    EXPECT_EQ(run.endsAt, row.endsAt) << row.what;
    if (!row.sends.empty()) {
      EXPECT_EQ(run.sends, row.sends) << row.what;
    }
    EXPECT_LE(run.wakes, static_cast<int>(run.sends.size()) + 20) << row.what << ": busy";
  }
}

// What others send: none of it is taken for the host's answer, nor makes a
// join that got none succeed; the host's real answer, when it comes, is.
TEST(IpxJoinDecisions, NoOneButTheHostsServerIsBelieved) {
  const Bytes forUs = AnswerTo(kOwn);
  const std::vector<Row> rows = {
      {"an answer from another address, the host silent",
       1000,
       Nobody(),
       {{10, forUs, kStranger}, {300, forUs, kStranger}},
       JoinOutcome::NoServer,
       2000,
       {},
       {kHost.address},
       0,
       kStranger},
      {"an answer from the host's address but another port",
       1000,
       Nobody(),
       {{10, forUs, {kHost.address, 21214}}},
       JoinOutcome::NoServer,
       2000},
      {"the host's other address when only one was resolved (typed)",
       1000,
       Server(0, 1, kHostsOther),
       {},
       JoinOutcome::NoServer,
       2000,
       {},
       {kHost.address},
       0,
       kHostsOther},
      {"a match packet from a stranger does not stand for an answer",
       1000,
       Nobody(),
       {{10, GamePacket(), kStranger}},
       JoinOutcome::NoServer,
       2000},
      {"nor does one from the host's server: no answer, no join",
       1000,
       Nobody(),
       {{10, GamePacket(), kHost}},
       JoinOutcome::NotAServer,
       2000},
      {"an answer naming this address with another port is another socket's",
       1000,
       Nobody(),
       {{10, AnswerTo({kOwn.address, 24001}), kHost}},
       JoinOutcome::NotAServer,
       2000},
      {"spoofed answers first, then the host's own is taken",
       2000,
       Server(500),
       {{10, forUs, kStranger}, {20, GamePacket(), kStranger}},
       JoinOutcome::Joined,
       751},
  };
  for (const Row& row : rows) {
    const JoinRun run = Simulate(row);
    EXPECT_EQ(run.outcome, row.outcome) << row.what;
    EXPECT_EQ(run.endsAt, row.endsAt) << row.what;
    if (run.outcome == JoinOutcome::Joined) {
      EXPECT_EQ(run.server, kHost) << row.what;
    }
    EXPECT_EQ(run.elsewhere, row.elsewhere) << row.what;
  }
}

TEST(IpxJoinDecisions, TheAnswerTakenAndWhereItCameFrom) {
  Row row{"the host's other address", 2000, Server(0, 1, kHostsOther), {}, JoinOutcome::Joined, 1};
  row.hostAddresses = {kHost.address, kHostsOther.address};
  const JoinRun run = Simulate(row);
  EXPECT_EQ(run.node, kOwn);
  EXPECT_EQ(run.server, kHostsOther) << "the relay hears the match from there";
}

IpxAssignedNode SourceNamed(const IpxJoinDecisions& decisions) {
  const auto request = decisions.Request();
  IpxAssignedNode node{};
  std::copy(request.begin() + 22, request.begin() + 26, node.address.begin());
  node.port = static_cast<std::uint16_t>(request[26] << 8 | request[27]);
  return node;
}

// The node the server gave last time (remembered per game directory and
// host) is named from the first registration, so a re-run behind a router
// is a reconnect; a remembered node the server answers with another one
// (the router's address changed) gives way to that one, once.
TEST(IpxJoinDecisions, TheRegistrationNamesTheNodeTheServerKnows) {
  const IpxAssignedNode router{{203, 0, 113, 7}, 61000};
  const IpxAssignedNode moved{{198, 51, 100, 9}, 61000};
  struct Case {
    const char* what;
    std::optional<IpxAssignedNode> remembered;
    std::vector<IpxAssignedNode> answers;  // what the server names, answer by answer
    std::vector<IpxAssignedNode> named;    // what each registration named
  };
  const std::vector<Case> cases = {
      {"nothing remembered, no translation", std::nullopt, {kOwn}, {kOwn}},
      {"nothing remembered, behind a router", std::nullopt, {router, router}, {kOwn, router}},
      {"the router's node remembered", router, {router}, {router}},
      {"the router's address changed", router, {moved, moved}, {router, moved}},
      {"it gives way once only", router, {moved, kOwn}, {router, moved}},
  };
  for (const Case& c : cases) {
    const Clock::time_point since = Clock::time_point{} + std::chrono::hours(1);
    IpxJoinDecisions decisions(since, milliseconds(2000));
    decisions.Resolved(since, {kHost.address}, kPort, kOwn, c.remembered);
    std::vector<IpxAssignedNode> named;
    bool joined = false;
    long long now = 0;
    for (const IpxAssignedNode& answer : c.answers) {
      while (!decisions.Tick(since + milliseconds(now)).sendRequest) ++now;
      named.push_back(SourceNamed(decisions));
      joined = decisions.Received(since + milliseconds(++now), AnswerTo(answer), kHost);
    }
    EXPECT_TRUE(joined) << c.what;
    EXPECT_EQ(named, c.named) << c.what;
    EXPECT_EQ(ParseIpxRegistrationReply(decisions.Answer()), c.answers.back()) << c.what;
  }
}

TEST(IpxJoinDecisions, TheWaitingLineShowsTheSecondsLeftAfterItsFirstMoments) {
  const Clock::time_point since = Clock::time_point{} + std::chrono::hours(1);
  const IpxJoinDecisions decisions(since, milliseconds(2000));
  EXPECT_EQ(decisions.SecondsToShow(since + milliseconds(299)), std::nullopt);
  EXPECT_EQ(decisions.SecondsToShow(since + milliseconds(300)), 2);
  EXPECT_EQ(decisions.SecondsToShow(since + milliseconds(1001)), 1);
  EXPECT_EQ(decisions.SecondsToShow(since + milliseconds(2500)), 0);
}

}  // namespace
