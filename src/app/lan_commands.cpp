/*
 * Runs a LAN search through SearchLan and turns its answers into console text and an exit status.
 * One command prints hosts from the search's callback while it runs; the other waits for the
 * finished result and stores the single host's address in the caller's settings. Host rows go to
 * standard output, everything else to standard error.
 */
#include "app/lan_commands.h"

#include <unistd.h>

#include <chrono>

#include "console/shown_name.h"
#include "console/text_output.h"
#include "dos/standard_streams.h"
#include "net/lan_listing.h"
#include "net/lan_search.h"

namespace {

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

}  // namespace

int FindHosts(int port, int waitSeconds) {
  const bool columns = OutputIsTerminal();
  bool headed = false;
  const LanSearchResult result =
      SearchLan(port, std::chrono::seconds(waitSeconds), [&](const FoundHost& host) {
        // The head waits for the first host, so a search that finds none leaves standard output
        // empty.
        if (columns && !headed) WriteStandardOutput(FoundHostsHead());
        headed = true;
        WriteStandardOutput(FoundHostLine(host, columns, TextOutput.utf8));
      });
  if (!result.hosts.empty()) return 0;
  WriteStandardError(NoHostLine(result.problem));
  return 1;
}

std::optional<int> ChooseLanHost(NetworkSettingsRecord& network) {
  const LanSearchResult result = SearchLan(network.port, std::chrono::seconds(1));
  if (result.hosts.empty()) {
    WriteStandardError(NoHostLine(result.problem));
    return 2;
  }
  // Both early returns leave `network` untouched.
  if (result.hosts.size() > 1) {
    WriteStandardError(SeveralHostsText(result.hosts, isatty(STDERR_FILENO) == 1, TextOutput.utf8));
    return 2;
  }
  const FoundHost& host = result.hosts.front();
  // Only the address it answered from is taken, and the port searched for:
  // the names it sent are shown, never used.
  network.host = host.address;
  WriteStandardError("fstarter: --lan: joining " +
                     ShownNameUtf8(host.answer.playerName, TextOutput.utf8) + "'s match at " +
                     JoinCommandFor(host, network.port) + "\n");
  return std::nullopt;
}
