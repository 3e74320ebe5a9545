/*
 * Owns the network side of a match as either a host service or a joiner service, chosen by the
 * role given to Start. The service is registered as background work, so it advances while the
 * program waits elsewhere, and the other methods read its state to build text for the menu, the
 * waiting screens and the launch. With neither service they give empty text or do nothing.
 * Callbacks handed out here point back into this object, so they are withdrawn before what they
 * use is destroyed.
 */
#include "app/match_lobby.h"

#include <algorithm>

#include "console/background_work.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "console/screen_memory.h"
#include "match/match_settings.h"
#include "net/lan_answer.h"
#include "net/lobby_host.h"

namespace {

constexpr int kWaitingLineRow = 3;

// The lobby's line, as wide as the screen.
std::string WaitingLineOf(const LobbyJoinerService& joiner) {
  std::string line;
  for (const std::string& part : joiner.StatusLines()) line += (line.empty() ? "" : "; ") + part;
  // Blanks up to the full width wipe what a longer earlier line left on the row; a text wider than
  // the screen is cut.
  line.resize(kScreenColumns, ' ');
  return line;
}

// Whether `row` begins with `text`.
bool RowShows(int row, const std::string& text) {
  // Screen columns count from 1 and the string from 0. Text beyond the screen's width is not
  // compared.
  const int columns = std::min(kScreenColumns, static_cast<int>(text.size()));
  for (int column = 1; column <= columns; ++column) {
    if (ScreenMemory.At(column, row).character !=
        static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - 1)])) {
      return false;
    }
  }
  return true;
}

// Asks for a redraw whenever the waiting screen lost the lobby's line (the
// waiting line clears the screen each second) or the line changed.
class WaitingLine final : public BackgroundWork {
 public:
  explicit WaitingLine(const LobbyJoinerService& joiner) : joiner_(joiner) {}
  void Watch(std::vector<BackgroundWatch>&) override {}
  std::optional<std::int64_t> Deadline() override { return std::nullopt; }
  // Only under the waiting line: the screen before it is the menu's.
  bool Serve(std::int64_t) override {
    return RowShows(1, "Waiting for the host") &&
           !RowShows(kWaitingLineRow, WaitingLineOf(joiner_));
  }

 private:
  const LobbyJoinerService& joiner_;
};

}  // namespace

MatchLobby::~MatchLobby() {
  // The hook calls into host_ through `this`, so it must go before host_ does.
  if (host_) PlayersInHook = nullptr;
  EndWaitingLine();
  RemoveBackgroundWork(host_.get());
  RemoveBackgroundWork(joiner_.get());
}

void MatchLobby::BeginWaitingLine() {
  // Without a connection at some time there is no line to show; nothing is registered, and
  // EndWaitingLine then returns at once.
  if (!joiner_ || !joiner_->EverConnected()) return;
  waitingLine_ = std::make_unique<WaitingLine>(*joiner_);
  AddBackgroundWork(waitingLine_.get());
  SetBackgroundRedraw([this] {
    WriteGlyphsAt(1, kWaitingLineRow, pc_colour::kBlack, pc_colour::kLightGrey,
                  WaitingLineOf(*joiner_));
  });
}

void MatchLobby::EndWaitingLine() {
  if (!waitingLine_) return;
  // The redraw reads joiner_ and the background list holds a bare pointer, so both are withdrawn
  // before the object is freed.
  SetBackgroundRedraw(nullptr);
  RemoveBackgroundWork(waitingLine_.get());
  waitingLine_.reset();
}

std::string MatchLobby::Start(const NetworkSettingsRecord& network) {
  switch (network.role) {
    case NetworkSettingsRecord::None:
      return {};
    case NetworkSettingsRecord::Host: {
      host_ = std::make_unique<LobbyHostService>();
      const std::string problem = host_->Listen(network.port);
      // A failed listen drops the service before it is registered or hooked, so later calls find
      // no host.
      if (!problem.empty()) {
        host_.reset();
        return problem;
      }
      AddBackgroundWork(host_.get());
      // A search of the LAN is told the players the roster has.
      PlayersInHook = [this] { return host_->PlayersIn(); };
      return {};
    }
    case NetworkSettingsRecord::Join:
      joiner_ = std::make_unique<LobbyJoinerService>(network.host, network.port);
      AddBackgroundWork(joiner_.get());
      return {};
  }
  return {};
}

std::string MatchLobby::Heading(std::string_view role) const {
  std::string heading(role);
  std::vector<std::string> lines;
  if (host_) {
    const std::vector<std::string> names = host_->Names();
    lines.push_back(PlayersInLine(names));
    // Each joiner with its address, and whether it has the match's map yet.
    const bool map = !MatchSettings.SelectedMap.empty();
    for (const LobbyRosterEntry& entry : host_->Decisions().Roster().players) {
      lines.push_back(" " + entry.name + " " + entry.address +
                      (map ? (entry.hasMap ? ", has the map" : ", no map yet") : ""));
    }
    const int wanted = MatchSettings.OptionValue[kPlayersItem];
    // With 3 players wanted, the line appears at the third name and stays if more come.
    if (static_cast<int>(names.size()) >= wanted) {
      lines.push_back("No. of Players (" + std::to_string(wanted) + ") reached");
    }
  }
  if (joiner_) lines = joiner_->StatusLines();
  for (const std::string& line : lines) heading += "\n" + line;
  return heading;
}

bool MatchLobby::SettingsFromHost() const {
  return joiner_ && joiner_->SettingsFromHost();
}

void MatchLobby::WaitForMap() {
  if (!joiner_ || !joiner_->FetchingMap()) return;
  while (joiner_->FetchingMap()) {
    ClearScreen();
    MoveCursor(1, 1);
    const std::vector<std::string> lines = joiner_->StatusLines();
    WriteText("Waiting for the host's map");
    for (const std::string& line : lines) {
      // Nine characters, the word and its blank, are dropped: "Fetching 40%" is shown as ": 40%".
      if (line.rfind("Fetching", 0) == 0) WriteText(": " + line.substr(9));
    }
    WriteText(" ... (ESC goes on without it)");
    while (KeyPressed()) {
      const std::uint8_t key = ReadKey();
      if (key == key_code::kEscape) {
        ClearScreen();
        return;
      }
      // A zero announces an extended key whose code follows; reading it here keeps that code from
      // being taken for a key of its own.
      if (key == 0) ReadKey();
    }
    // The joiner is background work served during this wait; the loop then looks again at the
    // fetch and repaints its progress.
    WaitOnBackgroundWork(100);
  }
  ClearScreen();
}

std::string ServerFullWords(std::size_t joiners) {
  // The host takes a place too: 14 joiners make 15 players and give no line, 15 make 16 and do.
  if (joiners + 1 < kIpxServerPlayers) return {};
  return "fstarter: the host's lobby has " + std::to_string(joiners) +
         " joiners: its IPX server, which holds " + std::to_string(kIpxServerPlayers) +
         " players, is probably full\n";
}

std::string MatchLobby::ServerFullLine() const {
  if (!joiner_) return {};
  const std::vector<std::string> names = joiner_->Names();  // the host's first
  // The empty case is handled first because subtracting 1 from an unsigned 0 would wrap to a huge
  // count.
  return names.empty() ? std::string() : ServerFullWords(names.size() - 1);
}

std::string MatchLobby::LaunchLines() const {
  if (host_) return PlayersInLine(host_->Names()) + "\n";
  if (!joiner_) return {};
  std::string lines;
  // This asks about any connection so far, so a joiner that lost its host later still gets its
  // status lines.
  if (!joiner_->EverConnected()) {
    lines += "fstarter: no lobby answered at " + joiner_->Where() +
             ": the match is this machine's own settings\n";
  } else {
    for (const std::string& line : joiner_->StatusLines()) lines += line + "\n";
  }
  return lines;
}

std::string MatchLobby::Report() const {
  std::string report;
  if (host_) {
    for (const std::string& line : host_->Decisions().Report())
      report += "fstarter: " + line + "\n";
  }
  return report;
}
