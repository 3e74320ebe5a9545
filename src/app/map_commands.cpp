#include "app/map_commands.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "config/settings_file.h"
#include "console/shown_name.h"
#include "dos/dos_names.h"
#include "dos/failure.h"
#include "dos/heap_arena.h"
#include "dos/standard_streams.h"
#include "maps/map_file.h"
#include "maps/map_list.h"
#include "maps/map_outline.h"
#include "maps/map_wording.h"
#include "match/map_path.h"
#include "match/match_settings.h"
#include "terminal/terminal_capabilities.h"

namespace {

constexpr int kNarrowest = 8;
constexpr int kWidest = 1000;
// However tall the map, the outline stays within this many rows.
constexpr int kMostOutlineRows = 200;

// The catalogue as the menu would list it; the arena is given back after.
std::vector<std::string> CatalogueNames() {
  if (SettingsFileExists()) LoadSettingsFile();
  const HeapMark mark = MarkHeap();
  BuildMapList();
  std::vector<std::string> names;
  for (const MapEntry* entry = MapList.FirstMap; entry != nullptr; entry = entry->Next) {
    if (entry->Name.view() != NoMapSentinel) names.push_back(entry->Name.str());
  }
  ResetMapList();
  ReleaseHeap(mark);
  return names;
}

std::string Count(const std::optional<int>& count) {
  return count ? std::to_string(*count) : "-";
}

std::string Starts(const MapFacts& facts, const std::vector<MapStart>& starts) {
  return facts.sprites ? std::to_string(starts.size()) : "-";
}

// The columns a UTF-8 text takes: one for each character.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Padded(std::string text, std::size_t width, bool right) {
  const std::size_t columns = Columns(text);
  if (columns >= width) return text;
  const std::string fill(width - columns, ' ');
  return right ? fill + text : text + fill;
}

int TerminalColumns() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// "DM starts 7 (enough for 8 players)"; starts beyond the game's players
// allow no more than those.
std::string StartsLine(const char* kind, std::size_t starts) {
  const bool tooMany = TooManyStarts(starts);
  const int allowed = tooMany ? map_limit::kMostPlayers : PlayersAllowed(starts);
  return std::string(kind) + " starts " + std::to_string(starts) + " (" + EnoughFor(allowed) +
         (tooMany ? "; too many" : "") + ")\n";
}

}  // namespace

std::string MapListing(bool aligned) {
  struct Row {
    std::vector<std::string> fields;
  };
  std::vector<Row> rows;
  if (aligned) rows.push_back({{"NAME", "VERDICT", "SECTORS", "WALLS", "SPRITES", "DM", "CO-OP"}});
  const bool utf8 = LocaleIsUtf8();
  for (const std::string& name : CatalogueNames()) {
    const MapFacts facts = ReadMapFile(UserMapFile(name));
    rows.push_back(
        {{ShownNameUtf8(name, utf8), VerdictWords(facts), Count(facts.sectors), Count(facts.walls),
          Count(facts.sprites), Starts(facts, facts.deathmatchStarts),
          Starts(facts, facts.cooperativeStarts)}});
  }
  if (rows.size() <= (aligned ? 1u : 0u)) return {};
  std::vector<std::size_t> widths(7, 0);
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < 7; ++i) widths[i] = std::max(widths[i], Columns(row.fields[i]));
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < 7; ++i) {
      if (i > 0) line += aligned ? "  " : "\t";
      // Names and verdicts to the left, the numbers to the right.
      line += aligned ? Padded(row.fields[i], widths[i], i >= 2) : row.fields[i];
    }
    text += line + "\n";
  }
  return text;
}

std::optional<std::string> MapReport(const std::string& name, int columns, bool utf8) {
  // The extension in the case of the name, so that "lobby" is lobby.map.
  std::string wanted = name;
  if (wanted.find('.') == std::string::npos) {
    wanted += DosUpperCased(name) == name ? ".MAP" : ".map";
  }
  // Maps that differ only in case can stand side by side here: the exact name wins.
  const std::vector<std::string> names = CatalogueNames();
  const std::optional<std::string> chosen = ChosenDosName(wanted, names);
  for (const std::string& listed : names) {
    if (listed != chosen) continue;
    const MapFacts facts = ReadMapFile(UserMapFile(listed));
    std::string text;
    if (!facts.outline.empty() || facts.headerStart) {
      const OutlineGlyphs glyphs = utf8 ? OutlineGlyphs::Braille : OutlineGlyphs::Ascii;
      const int rows = OutlineRows(facts, columns, kMostOutlineRows, glyphs);
      for (const std::string& line : OutlineLines(DrawOutline(facts, columns, rows, glyphs))) {
        text += line + "\n";
      }
      text += "\n";
    }
    text += ShownNameUtf8(listed, utf8) + ": " + VerdictWords(facts) + "\n";
    if (facts.sectors) {
      text += "sectors " + Count(facts.sectors) + ", walls " + Count(facts.walls) + ", sprites " +
              Count(facts.sprites) + "\n";
    }
    if (facts.sprites) {
      text += StartsLine("DM", facts.deathmatchStarts.size());
      text += StartsLine("co-op", facts.cooperativeStarts.size());
    }
    if (facts.headerStart) {
      text += "player 1 starts at " + std::to_string(facts.headerStart->at.x) + ", " +
              std::to_string(facts.headerStart->at.y) + "\n";
    }
    return text;
  }
  return std::nullopt;
}

// A settings file or a catalogue that cannot be read ends the command as
// it would end the menu, with its DOS code, but with no screen to restore.
int ReportFailure(const RuntimeError& failure) {
  WriteStandardError("fstarter: " + failure.words + "\n");
  return failure.code;
}

int ListMaps() {
  try {
    WriteStandardOutput(MapListing(isatty(STDOUT_FILENO) == 1));
  } catch (const RuntimeError& failure) {
    return ReportFailure(failure);
  }
  return 0;
}

int ShowMap(const std::string& name, const std::optional<std::string>& width) {
  int columns = TerminalColumns();
  if (width) {
    char* end = nullptr;
    const long asked = std::strtol(width->c_str(), &end, 10);
    if (width->empty() || *end != '\0' || asked < kNarrowest || asked > kWidest) {
      WriteStandardError("fstarter: the width must be a number from 8 to 1000, not '" + *width +
                         "'\nTry 'fstarter --help'.\n");
      return 2;
    }
    columns = static_cast<int>(asked);
  }
  std::optional<std::string> report;
  try {
    report = MapReport(name, std::clamp(columns, kNarrowest, kWidest), LocaleIsUtf8());
  } catch (const RuntimeError& failure) {
    return ReportFailure(failure);
  }
  if (!report) {
    WriteStandardError("fstarter: no map '" + name + "' in the map directory\n");
    return 2;
  }
  WriteStandardOutput(*report);
  return 0;
}
