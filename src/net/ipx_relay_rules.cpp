/*
 * Sorts datagrams by their bytes alone.
 */
#include "net/ipx_relay_rules.h"

#include "net/ipx_registration.h"

RelayRoute RouteFromDosBox(std::span<const std::uint8_t> datagram) {
  return IsIpxRegistrationRequest(datagram) ? RelayRoute::AnswerRegistration : RelayRoute::Forward;
}

RelayRoute RouteFromServer(std::span<const std::uint8_t> datagram) {
  // Tested first, so a reply that fails the IPX test is counted as malformed rather than quietly
  // dropped.
  if (!IsIpxDatagram(datagram)) return RelayRoute::Malformed;
  if (ParseIpxRegistrationReply(datagram)) return RelayRoute::Drop;
  return RelayRoute::Forward;
}
