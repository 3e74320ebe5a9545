// The relay's reading of datagrams from both sides, on arbitrary bytes: no
// crash; a registration is never forwarded to the server; what goes on to
// DOSBox is an IPX packet and no registration answer.
#include <span>

#include "fuzz_support.h"
#include "net/ipx_registration.h"
#include "net/ipx_relay_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> datagram(data, size);
  const RelayRoute fromDosBox = RouteFromDosBox(datagram);
  if (fromDosBox == RelayRoute::Forward) {
    FuzzCheck(!IsIpxRegistrationRequest(datagram), "a registration forwarded to the server");
  } else {
    FuzzCheck(fromDosBox == RelayRoute::AnswerRegistration,
              "DOSBox's side only forwards or answers");
    FuzzCheck(size >= kIpxHeaderBytes && data[16] == 0 && data[17] == 2, "to the echo socket");
  }
  const RelayRoute fromServer = RouteFromServer(datagram);
  if (fromServer == RelayRoute::Forward) {
    FuzzCheck(IsIpxDatagram(datagram), "no IPX packet forwarded to DOSBox");
    FuzzCheck(!ParseIpxRegistrationReply(datagram), "a registration answer forwarded to DOSBox");
  }
  FuzzCheck(fromServer != RelayRoute::AnswerRegistration, "the server is never answered");
  return 0;
}
