/*
 * Gets the match port forwarded on the router, and later renews or removes that forwarding, over
 * NAT-PMP or UPnP as compiled in. MapOnRouter starts the UPnP search on a thread, asks over
 * NAT-PMP meanwhile, and turns to the search only when NAT-PMP yields no outcome. A helper's
 * nullopt passes the turn on, while an outcome, even a refusal, ends the attempt. The HeldMapping
 * filled in on success carries what RenewOnRouter and RemoveFromRouter need, since they work
 * without the earlier session or search.
 */
#include "net/router_protocols.h"

#include <arpa/inet.h>
#include <sys/select.h>

#include <array>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#ifdef FSTARTER_NATPMP
#include <natpmp.h>
#endif
#ifdef FSTARTER_UPNP
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#endif

#include "net/seams.h"

namespace {

[[maybe_unused]] constexpr const char* kDescription = "fstarter";

// Open is provisional here: it says only that the outside address is public. The callers still
// have to make the mapping, and change the kind to Taken or Failed when that does not work.
[[maybe_unused]] RouterOutcome Outside(const char* protocol, const std::string& external) {
  RouterOutcome outcome;
  outcome.protocol = protocol;
  outcome.external = external;
  outcome.kind = IsPublicIpv4(external) ? RouterOutcome::Open : RouterOutcome::CarrierNat;
  return outcome;
}

#ifdef FSTARTER_NATPMP
// One request's answer within `budget`, or a negative NAT-PMP error.
int NatPmpAnswer(natpmp_t& session, natpmpresp_t& response, std::chrono::milliseconds budget) {
  // One deadline covers all the retries, so repeated sends cannot stretch the wait past the
  // budget.
  const auto end = std::chrono::steady_clock::now() + budget;
  for (;;) {
    const int read = readnatpmpresponseorretry(&session, &response);
    if (read != NATPMP_TRYAGAIN) return read;
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::milliseconds(0)) return NATPMP_TRYAGAIN;
    timeval timeout{};
    getnatpmprequesttimeout(&session, &timeout);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    // The library's retry timeout may be longer than what is left, so it is cut down: with 600 ms
    // left and a timeout of 1 s, select gets 0 s and 600000 microseconds.
    if (timeout.tv_sec * 1000000 + timeout.tv_usec > micros) {
      timeout.tv_sec = static_cast<time_t>(micros / 1000000);
      timeout.tv_usec = static_cast<suseconds_t>(micros % 1000000);
    }
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(session.s, &ready);
    // The result needs no check: whether data came or the time ran out, the next turn reads again,
    // and that call also resends when a retry is due.
    select(session.s + 1, &ready, nullptr, nullptr, &timeout);
  }
}

// Maps one protocol of the port; the public port it got, or a negative error.
int NatPmpMap(natpmp_t& session, int protocol, int port, int lifetime) {
  natpmpresp_t response{};
  const auto wanted = static_cast<std::uint16_t>(port);
  // The same number is asked for inside and outside, but the gateway may grant another outside
  // port, so callers compare the result with the port they wanted. A lifetime of 0 deletes the
  // mapping.
  if (sendnewportmappingrequest(&session, protocol, wanted, wanted,
                                static_cast<std::uint32_t>(lifetime)) < 0) {
    return -1;
  }
  const int read = NatPmpAnswer(session, response, std::chrono::milliseconds(750));
  if (read < 0) return read;
  return response.pnu.newportmapping.mappedpublicport;
}

// Returns nullopt only when no session opens or the public address is not learned, which lets UPnP
// have its turn. `held` is written only once the UDP mapping stands on the wanted port.
std::optional<RouterOutcome> MapWithNatPmp(int port, int lease, HeldMapping& held) {
  natpmp_t session{};
  if (initnatpmp(&session, 0, 0) < 0) return std::nullopt;
  natpmpresp_t response{};
  if (sendpublicaddressrequest(&session) < 0 ||
      NatPmpAnswer(session, response, RouterAnswerWait()) < 0) {
    closenatpmp(&session);
    return std::nullopt;
  }
  std::array<char, INET_ADDRSTRLEN> text{};
  inet_ntop(AF_INET, &response.pnu.publicaddress.addr, text.data(), text.size());
  RouterOutcome outcome = Outside("NAT-PMP", text.data());
  if (outcome.kind == RouterOutcome::Open) {
    // Asking for 21213 and getting 21214 gives Taken, and a negative result gives Failed.
    const int udp = NatPmpMap(session, NATPMP_PROTOCOL_UDP, port, lease);
    if (udp != port) {
      // Another machine holds it: the gateway offered another port, which is given back.
      if (udp > 0) NatPmpMap(session, NATPMP_PROTOCOL_UDP, port, 0);
      outcome.kind = udp > 0 ? RouterOutcome::Taken : RouterOutcome::Failed;
      outcome.detail = "error " + std::to_string(-udp);
    } else {
      // The TCP result is not looked at: UDP alone decides the outcome.
      NatPmpMap(session, NATPMP_PROTOCOL_TCP, port, lease);
      outcome.leaseSeconds = lease;
      held = {"NAT-PMP", port, "", "", "", false};
    }
  }
  closenatpmp(&session);
  return outcome;
}
#endif

#ifdef FSTARTER_UPNP
// Runs the whole gateway search in its constructor and owns the URL strings the library allocates.
// A copy would free them twice, so it is passed by reference or shared pointer. They start out
// null, so the destructor also works when no gateway was found.
struct Igd {
  UPNPUrls urls{};
  IGDdatas data{};
  std::array<char, 64> lan{};
  bool found = false;
  Igd() {
    int error = 0;
    const int delay = static_cast<int>(RouterAnswerWait().count());
    // Gateways only, both kinds asked for at once: the library waits the
    // whole delay (rounded up to a second) for each round of asking,
    // answered or not.
    static const char* const kGateways[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                            "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
                                            nullptr};
    UPNPDev* devices = upnpDiscoverDevices(kGateways, delay, nullptr, nullptr, 0, 0, 2, &error, 1);
    if (devices == nullptr) return;
    // Only a result of 1, a connected gateway, counts as found. The device list can be freed right
    // after, since `urls` and `data` are filled separately from it.
    found = UPNP_GetValidIGD(devices, &urls, &data, lan.data(), static_cast<int>(lan.size())) == 1;
    freeUPNPDevlist(devices);
  }
  ~Igd() { FreeUPNPUrls(&urls); }
};

// The machine the gateway forwards `port` of `protocol` to, or "".
std::string Holder(const Igd& igd, const std::string& port, const char* protocol) {
  // The sizes the library writes to: 16, 6, 80, 4 and 16 bytes.
  std::array<char, 64> client{}, inside{}, enabled{}, lease{};
  std::array<char, 128> description{};
  const int got = UPNP_GetSpecificPortMappingEntry(
      igd.urls.controlURL, igd.data.first.servicetype, port.c_str(), protocol, nullptr,
      client.data(), inside.data(), description.data(), enabled.data(), lease.data());
  // A failed query and a port with no mapping look the same to the caller: both give "".
  return got == UPNPCOMMAND_SUCCESS ? std::string(client.data()) : std::string();
}

// Serves the first mapping and renewals alike, and returns the library's code so that the caller
// can tell the refusals apart. A lease of 0 asks for a permanent mapping.
int UpnpAdd(const HeldMapping& held, const char* protocol, int lease) {
  const std::string port = std::to_string(held.port);
  const std::string duration = std::to_string(lease);
  return UPNP_AddPortMapping(held.controlUrl.c_str(), held.serviceType.c_str(), port.c_str(),
                             port.c_str(), held.internal.c_str(), kDescription, protocol, nullptr,
                             duration.c_str());
}

std::optional<RouterOutcome> MapWithUpnp(const Igd& igd, int port, int lease, HeldMapping& held) {
  if (!igd.found) return std::nullopt;
  std::array<char, 40> external{};
  if (UPNP_GetExternalIPAddress(igd.urls.controlURL, igd.data.first.servicetype, external.data()) !=
      UPNPCOMMAND_SUCCESS) {
    return std::nullopt;
  }
  RouterOutcome outcome = Outside("UPnP", external.data());
  if (outcome.kind != RouterOutcome::Open) return outcome;
  const std::string lan = igd.lan.data();
  // Both protocols are checked before either is added, so a conflict on TCP leaves no UDP mapping
  // to undo. An entry already pointing at this machine is no conflict and is simply asked for
  // again.
  for (const char* protocol : {"UDP", "TCP"}) {
    const std::string holder = Holder(igd, std::to_string(port), protocol);
    if (!holder.empty() && holder != lan) {
      outcome.kind = RouterOutcome::Taken;
      outcome.holder = holder;
      return outcome;
    }
  }
  // Copies the URL and service type into strings, because the Igd that owns the originals may be
  // gone by the time of a renewal.
  HeldMapping mapping{"UPnP", port, lan, igd.urls.controlURL, igd.data.first.servicetype, false};
  int added = UpnpAdd(mapping, "UDP", lease);
  if (added == 725) {  // OnlyPermanentLeasesSupported
    mapping.permanent = true;
    added = UpnpAdd(mapping, "UDP", 0);
  }
  if (added != UPNPCOMMAND_SUCCESS) {
    // Taken is reported without a holder here, since the queries above named no other machine.
    outcome.kind = added == 718 ? RouterOutcome::Taken : RouterOutcome::Failed;
    outcome.detail = std::to_string(added) + " " + strupnperror(added);
    return outcome;
  }
  // TCP follows the lease that UDP ended up with, and its result does not change the outcome.
  UpnpAdd(mapping, "TCP", mapping.permanent ? 0 : lease);
  outcome.leaseSeconds = mapping.permanent ? 0 : lease;
  held = mapping;
  return outcome;
}
#endif

}  // namespace

bool RouterProtocolsBuiltIn() {
#if defined(FSTARTER_NATPMP) || defined(FSTARTER_UPNP)
  return true;
#else
  return false;
#endif
}

RouterOutcome MapOnRouter([[maybe_unused]] int port, [[maybe_unused]] int leaseSeconds,
                          [[maybe_unused]] HeldMapping& held) {
#ifdef FSTARTER_UPNP
  // Looked for beside NAT-PMP's question, so that neither waits for the
  // other: a gateway that answers NAT-PMP is taken without waiting for UPnP's
  // search, which runs on by itself until the process ends.
  auto searched = std::make_shared<std::promise<std::shared_ptr<Igd>>>();
  // The thread has its own reference to the promise, so it can still deliver after this function
  // has returned on a NAT-PMP outcome.
  std::future<std::shared_ptr<Igd>> igd = searched->get_future();
  std::thread([searched] { searched->set_value(std::make_shared<Igd>()); }).detach();
#endif
#ifdef FSTARTER_NATPMP
  if (std::optional<RouterOutcome> outcome = MapWithNatPmp(port, leaseSeconds, held)) {
    return *outcome;
  }
#endif
#ifdef FSTARTER_UPNP
  // get() blocks until the search is over, and the shared pointer it returns keeps the Igd alive
  // throughout the call.
  if (std::optional<RouterOutcome> outcome = MapWithUpnp(*igd.get(), port, leaseSeconds, held)) {
    return *outcome;
  }
#endif
  RouterOutcome none;
  none.kind = RouterProtocolsBuiltIn() ? RouterOutcome::NoGateway : RouterOutcome::Off;
  return none;
}

bool RenewOnRouter([[maybe_unused]] const HeldMapping& held, [[maybe_unused]] int leaseSeconds) {
#ifdef FSTARTER_NATPMP
  if (held.protocol == "NAT-PMP") {
    natpmp_t session{};
    if (initnatpmp(&session, 0, 0) < 0) return false;
    // A renewal counts only if the gateway grants the same outside port again, as players were
    // told that one. UDP alone decides here too.
    const bool renewed =
        NatPmpMap(session, NATPMP_PROTOCOL_UDP, held.port, leaseSeconds) == held.port;
    NatPmpMap(session, NATPMP_PROTOCOL_TCP, held.port, leaseSeconds);
    closenatpmp(&session);
    return renewed;
  }
#endif
#ifdef FSTARTER_UPNP
  if (held.protocol == "UPnP") {
    // A permanent mapping has no lease to run out, so this succeeds without asking the gateway.
    if (held.permanent) return true;
    const bool renewed = UpnpAdd(held, "UDP", leaseSeconds) == UPNPCOMMAND_SUCCESS;
    UpnpAdd(held, "TCP", leaseSeconds);
    return renewed;
  }
#endif
  return false;
}

// Deletes by the protocol that made the mapping, and does nothing when `held.protocol` is empty.
// Results are ignored.
void RemoveFromRouter([[maybe_unused]] const HeldMapping& held) {
#ifdef FSTARTER_NATPMP
  if (held.protocol == "NAT-PMP") {
    natpmp_t session{};
    if (initnatpmp(&session, 0, 0) < 0) return;
    NatPmpMap(session, NATPMP_PROTOCOL_UDP, held.port, 0);
    NatPmpMap(session, NATPMP_PROTOCOL_TCP, held.port, 0);
    closenatpmp(&session);
  }
#endif
#ifdef FSTARTER_UPNP
  if (held.protocol == "UPnP") {
    const std::string port = std::to_string(held.port);
    for (const char* protocol : {"UDP", "TCP"}) {
      UPNP_DeletePortMapping(held.controlUrl.c_str(), held.serviceType.c_str(), port.c_str(),
                             protocol, nullptr);
    }
  }
#endif
}
