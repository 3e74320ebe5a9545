#include "app/map_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "config/settings_file.h"
#include "console/shown_name.h"
#include "console/text_output.h"
#include "dos/directory_search.h"
#include "dos/dos_names.h"
#include "dos/failure.h"
#include "dos/folder_listing.h"
#include "dos/heap_arena.h"
#include "dos/standard_streams.h"
#include "maps/long_map_names.h"
#include "maps/map_file.h"
#include "maps/map_list.h"
#include "maps/map_outline.h"
#include "maps/map_wording.h"
#include "match/map_path.h"
#include "match/match_settings.h"

namespace {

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

// The extension in the case of the name, so that "lobby" is lobby.map.
std::string WithExtension(const std::string& name) {
  if (name.find('.') != std::string::npos) return name;
  return name + (DosUpperCased(name) == name ? ".MAP" : ".map");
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

// "7 DM starts: enough for 8 players".
std::string StartsLine(const MapFacts& facts, StartKind kind) {
  const bool cooperative = kind == StartKind::Cooperative;
  const std::vector<MapStart>& starts = StartsOf(facts, kind);
  return StartsCounted(starts, cooperative ? "co-op" : "DM", facts.headerStart) + ": " +
         StartsAllow(starts.size(), cooperative) + "\n";
}

// The names the catalogue left out, after the listing: at most this many
// are named, the count says how many there are.
constexpr std::size_t kLongNamesNamed = 10;

std::string LongNamesLine(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  const bool utf8 = TextOutput.utf8;
  std::string line = "fstarter: " + std::to_string(names.size()) +
                     (names.size() == 1 ? " map" : " maps") +
                     " not shown: names DOS does not take (rename them): ";
  for (std::size_t i = 0; i < names.size() && i < kLongNamesNamed; ++i) {
    if (i > 0) line += ", ";
    line += ShownNameUtf8(names[i], utf8) + " (" + DosNameFault(names[i]) + ")";
  }
  if (names.size() > kLongNamesNamed) line += " \u2026";
  return line + "\n";
}

// Why the catalogue just built is empty, as the line for standard error,
// and whether the folder could not be read. MapPath is named as the user
// wrote it, so the line points at what to change.
std::pair<std::string, bool> WhyNoMaps() {
  const std::string mapPath = MatchSettings.MapPath.str();
  FindFileRecord record;
  const int code = FindFirst(MapSearchPattern().c_str(), file_attribute::kAll, record);
  EndDirectorySearch();
  const std::string folder(MapFolderPart(mapPath));
  const std::string prefix(MapNamePrefix(mapPath));
  if (code == 0 || code == dos_error::kNoMoreFiles) {
    return {"fstarter: no maps in " + (folder.empty() ? "the game directory" : folder) +
                (prefix.empty() ? "" : " whose names begin with " + prefix) + "\n",
            false};
  }
  // The system's reason when it has one; a folder it lists but the search
  // refused has a name DOS cannot use (a blank, a "<").
  std::string why =
      code == dos_error::kAccessDenied ? "Permission denied" : "a name DOS cannot use";
  const std::string onDisk = DirectoryAsNamedOnDisk(folder);
  if (const int err = ListFolder(onDisk, [](std::string_view) { return false; }); err != 0) {
    why = std::strerror(err);
  }
  why.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(why.front())));
  return {"fstarter: " + (folder.empty() ? std::string("the game directory") : folder) + ": " +
              why + "\n",
          true};
}

// The columns the verdict may take so that an aligned line fits a terminal
// `columns` wide; never fewer than its header's.
std::size_t VerdictRoom(const std::vector<std::size_t>& widths, int columns) {
  std::size_t others = 2 * (widths.size() - 1);
  for (std::size_t i = 0; i < widths.size(); ++i) others += i == 1 ? 0 : widths[i];
  const std::size_t room = columns > 0 ? static_cast<std::size_t>(columns) : 0;
  return std::max(room > others ? room - others : 0, std::strlen("VERDICT"));
}

// `text` within `width` columns, its end cut off and marked with an
// ellipsis ("..." where the terminal takes no UTF-8).
std::string CutToColumns(const std::string& text, std::size_t width, bool utf8) {
  if (Columns(text) <= width) return text;
  const std::string mark = utf8 ? "\u2026" : "...";
  const std::size_t keep = width > Columns(mark) ? width - Columns(mark) : 0;
  std::size_t end = 0;
  for (std::size_t kept = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && kept++ == keep) break;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end) + mark;
}

std::string ListingOf(const std::vector<std::string>& names, bool aligned, StartKind kind) {
  struct Row {
    std::vector<std::string> fields;
  };
  std::vector<Row> rows;
  rows.reserve(names.size() + 1);
  if (aligned) {
    rows.push_back(
        {{"NAME", kind == StartKind::Cooperative ? "VERDICT (CO-OP)" : "VERDICT (DEATHMATCH)",
          "SECTORS", "WALLS", "SPRITES", "DM", "CO-OP"}});
  }
  const bool utf8 = TextOutput.utf8;
  // The folder looked up once, not for every map: four system calls a map
  // (open, fstat, read, close) are all the listing makes.
  const std::string folder = UserMapFolder();
  for (const std::string& name : names) {
    // The listing prints no outline: only the verdict is read.
    const MapFacts facts = ReadMapFile(folder + name, MapReading::Verdict);
    rows.push_back(
        {{ShownNameUtf8(name, utf8), VerdictWords(facts, kind), Count(facts.sectors),
          Count(facts.walls), Count(facts.sprites), Starts(facts, facts.deathmatchStarts),
          Starts(facts, facts.cooperativeStarts)}});
  }
  std::vector<std::size_t> widths(7, 0);
  if (aligned) {
    for (const Row& row : rows) {
      for (std::size_t i = 0; i < 7; ++i) widths[i] = std::max(widths[i], Columns(row.fields[i]));
    }
  }
  if (aligned) {
    const std::size_t verdict = VerdictRoom(widths, TextOutput.columns);
    for (Row& row : rows) row.fields[1] = CutToColumns(row.fields[1], verdict, utf8);
    widths[1] = std::min(widths[1], verdict);
  }
  std::string text;
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < 7; ++i) {
      if (i > 0) text += aligned ? "  " : "\t";
      // Names and verdicts to the left, the numbers to the right.
      text += aligned ? Padded(row.fields[i], widths[i], i >= 2) : row.fields[i];
    }
    text += '\n';
  }
  return text;
}

// "plays", or where the two kinds of match differ, each:
// "deathmatch: will not start: ...; co-op: plays".
std::string VerdictLine(const MapFacts& facts, std::optional<StartKind> kind) {
  if (kind) return VerdictWords(facts, *kind);
  const std::string deathmatch = VerdictWords(facts, StartKind::Deathmatch);
  const std::string cooperative = VerdictWords(facts, StartKind::Cooperative);
  if (deathmatch == cooperative) return deathmatch;
  return "deathmatch: " + deathmatch + "; co-op: " + cooperative;
}

std::string OutlineText(const MapFacts& facts, int columns, bool utf8) {
  if (facts.outline.empty() && !facts.headerStart) return {};
  const OutlineGlyphs glyphs =
      utf8 && !TextOutput.asciiOutline ? OutlineGlyphs::Braille : OutlineGlyphs::Ascii;
  const int rows = OutlineRows(facts, columns, kMostOutlineRows, glyphs);
  std::string text;
  for (const std::string& line : OutlineLines(DrawOutline(facts, columns, rows, glyphs))) {
    text += line + "\n";
  }
  return text + "\n";
}

}  // namespace

std::string MapListing(bool aligned, StartKind kind) {
  return ListingOf(CatalogueNames(), aligned, kind);
}

std::optional<std::string> CatalogueMapName(const std::string& name) {
  const std::string wanted = WithExtension(name);
  // Maps that differ only in case can stand side by side here: the exact name wins.
  return ChosenDosName(wanted, CatalogueNames());
}

std::optional<std::string> MapReport(const std::string& name, int columns, bool utf8,
                                     std::optional<StartKind> kind) {
  const std::optional<std::string> chosen = CatalogueMapName(name);
  if (!chosen) return std::nullopt;
  const std::string& listed = *chosen;
  const MapFacts facts = ReadMapFile(UserMapFile(listed));
  std::string text = OutlineText(facts, columns, utf8);
  text += ShownNameUtf8(listed, utf8) + ": " + VerdictLine(facts, kind) + "\n";
  if (facts.sectors) {
    text += "sectors " + Count(facts.sectors) + ", walls " + Count(facts.walls) + ", sprites " +
            Count(facts.sprites) + "\n";
  }
  if (facts.sprites) {
    text += StartsLine(facts, StartKind::Deathmatch);
    text += StartsLine(facts, StartKind::Cooperative);
  }
  for (const std::string& note : OutlineNotes(facts)) text += note + "\n";
  if (facts.headerStart) {
    text += "player 1 starts at " + std::to_string(facts.headerStart->at.x) + ", " +
            std::to_string(facts.headerStart->at.y) + "\n";
  }
  return text;
}

// A settings file or a catalogue that cannot be read ends the command as
// it would end the menu, with its DOS code, but with no screen to restore.
int ReportFailure(const RuntimeError& failure) {
  WriteStandardError("fstarter: " + failure.words + "\n");
  return failure.code;
}

int ListMaps(std::optional<StartKind> kind) {
  try {
    const std::vector<std::string> names = CatalogueNames();
    WriteStandardOutput(
        ListingOf(names, StandardOutputIsTerminal(), kind.value_or(StartKind::Deathmatch)));
    if (const std::string line = LongNamesLine(LongMapNames()); !line.empty()) {
      WriteStandardError(line);
    }
    if (!names.empty()) return 0;
    const auto [line, unreadable] = WhyNoMaps();
    WriteStandardError(line);
    return unreadable ? 1 : 0;
  } catch (const RuntimeError& failure) {
    return ReportFailure(failure);
  }
}

int ShowMap(const std::string& name, std::optional<int> width, std::optional<StartKind> kind) {
  const int columns = width.value_or(TextOutput.columns);
  std::optional<std::string> report;
  try {
    report = MapReport(name, std::clamp(columns, kNarrowestOutline, kWidestOutline),
                       TextOutput.utf8, kind);
  } catch (const RuntimeError& failure) {
    return ReportFailure(failure);
  }
  if (!report && IsLongMapName(WithExtension(name))) {
    WriteStandardError("fstarter: " + ShownNameUtf8(name, TextOutput.utf8) +
                       " is not an 8.3 name (" + DosNameFault(WithExtension(name)) +
                       "), which the DOS launcher needs: rename it\n");
    return 2;
  }
  if (!report) {
    WriteStandardError("fstarter: no map '" + name + "' in the map directory\n");
    return 2;
  }
  WriteStandardOutput(*report);
  return 0;
}
