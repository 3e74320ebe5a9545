#include "screens/map_panel.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/pc_colours.h"
#include "console/shown_name.h"
#include "console/side_panel.h"
#include "maps/map_file.h"
#include "maps/map_notes.h"
#include "maps/map_outline.h"
#include "maps/map_wording.h"
#include "match/map_path.h"
#include "match/match_settings.h"
#include "screens/seams.h"

namespace {

// PC attributes: the colour in the low four bits, on black.
constexpr std::uint8_t kHeadingColour = pc_colour::kLightCyan;
constexpr std::uint8_t kNameColour = pc_colour::kYellow;
constexpr std::uint8_t kOneSidedColour = pc_colour::kWhite;  // the map's edge, its solid walls
constexpr std::uint8_t kTwoSidedColour = pc_colour::kCyan;   // where one sector opens into another
constexpr std::uint8_t kPlayerOneColour = pc_colour::kYellow;
constexpr std::uint8_t kDeathmatchColour = pc_colour::kLightGreen;
constexpr std::uint8_t kCooperativeColour = pc_colour::kLightMagenta;
constexpr std::uint8_t kFactColour = pc_colour::kLightGrey;
constexpr std::uint8_t kNotesColour = pc_colour::kLightGrey;
// The outcome's colours: it plays, it plays with faults, it will not start.
constexpr std::uint8_t kPlaysColour = pc_colour::kLightGreen;
constexpr std::uint8_t kWarningColour = pc_colour::kYellow;
constexpr std::uint8_t kProblemColour = pc_colour::kLightRed;

std::uint8_t OutcomeColour(MapOutcome outcome) {
  switch (outcome) {
    case MapOutcome::Plays:
      return kPlaysColour;
    case MapOutcome::PlaysWithFaults:
      return kWarningColour;
    case MapOutcome::WillNotStart:
      break;
  }
  return kProblemColour;
}

// What the panel shows now, so that a key that changes nothing writes nothing.
struct Shown {
  std::string heading;
  std::string name;
  bool read = false;  // `facts` are those of `name`
  MapFacts facts;
  std::vector<std::string> notes;  // the lines of NAME.TXT
  PanelRoom room;
  int players = 0;
  bool cooperative = false;
  std::uint64_t panelWrites = 0;  // SidePanel.writeCount after the drawing
};
Shown shown;

std::u32string Wide(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

struct Piece {
  std::string text;
  std::uint8_t attribute = kFactColour;
};

struct Line {
  std::vector<Piece> pieces;
};

// The pieces of one fact, as many on a line as the width holds, joined by
// `gap` blanks; a piece wider than the panel is cut at its edge.
void Wrap(const std::vector<Piece>& pieces, std::size_t gap, int width, std::vector<Line>& lines) {
  std::size_t used = 0;
  bool open = false;
  for (const Piece& piece : pieces) {
    if (open && used + gap + piece.text.size() <= static_cast<std::size_t>(width)) {
      lines.back().pieces.push_back({std::string(gap, ' '), piece.attribute});
      lines.back().pieces.push_back(piece);
      used += gap + piece.text.size();
      continue;
    }
    lines.push_back({{piece}});
    used = piece.text.size();
    open = true;
  }
}

std::vector<Piece> Words(std::string_view text, std::uint8_t attribute) {
  std::vector<Piece> words;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find(' ', begin);
    if (end == std::string_view::npos) end = text.size();
    if (end > begin) words.push_back({std::string(text.substr(begin, end - begin)), attribute});
    begin = end + 1;
  }
  return words;
}

std::string CountText(const char* label, const std::optional<int>& count) {
  return std::string(label) + " " + (count ? GroupedNumber(*count) : std::string("-"));
}

// "7 DM starts" and under it what they allow, coloured when the match counts
// this kind and they do not suit it: too few for the players chosen, or more
// than the game takes.
void WrapStarts(const MapFacts& facts, const std::vector<MapStart>& starts, const char* kind,
                bool cooperativeKind, bool counted, int width, std::vector<Line>& lines) {
  const int players = MatchSettings.OptionValue[kPlayersItem];
  Wrap({{StartsCounted(starts, kind, facts.headerStart)}}, 1, width, lines);
  const StartsFit fit = counted ? FitOfStarts(starts.size(), players) : StartsFit::Enough;
  std::string note = StartsAllow(starts.size(), cooperativeKind);
  if (fit == StartsFit::TooFew) note += ", not " + std::to_string(players);
  const std::uint8_t colour = fit == StartsFit::TooMany  ? kProblemColour
                              : fit == StartsFit::TooFew ? kWarningColour
                                                         : kFactColour;
  Wrap(Words(note, colour), 1, width, lines);
}

std::vector<Line> FactLines(const MapFacts& facts, int width) {
  std::vector<Line> lines;
  const StartKind kind = MenuStartKind();
  const std::uint8_t verdictColour = OutcomeColour(OutcomeOf(facts, kind));
  // Gone, unreadable, or a board of another version: nothing was counted.
  if (!facts.sectors) {
    Wrap(Words(VerdictWords(facts, kind), verdictColour), 1, width, lines);
    return lines;
  }
  Wrap({{CountText("Sectors", facts.sectors)},
        {CountText("Walls", facts.walls)},
        {CountText("Sprites", facts.sprites)}},
       2, width, lines);
  if (facts.sprites) {
    const bool cooperative = kind == StartKind::Cooperative;
    WrapStarts(facts, facts.deathmatchStarts, "DM", false, !cooperative, width, lines);
    WrapStarts(facts, facts.cooperativeStarts, "Co-op", true, cooperative, width, lines);
  }
  for (const std::string& note : OutlineNotes(facts)) {
    Wrap(Words(note, kFactColour), 1, width, lines);
  }
  Wrap(Words(VerdictWords(facts, kind), verdictColour), 1, width, lines);
  return lines;
}

char32_t CellGlyph(const OutlineCell& cell, OutlineGlyphs glyphs) {
  if (cell.start != 0) return static_cast<char32_t>(cell.start);
  const unsigned bits = cell.oneSided | cell.twoSided;
  if (glyphs == OutlineGlyphs::Braille) return bits == 0 ? U' ' : U'\u2800' + bits;
  return static_cast<char32_t>(static_cast<unsigned char>(CellText(cell, glyphs).front()));
}

std::uint8_t CellColour(const OutlineCell& cell) {
  switch (cell.start) {
    case 'P':
      return kPlayerOneColour;
    case 'D':
      return kDeathmatchColour;
    case 'C':
      return kCooperativeColour;
    default:
      return cell.oneSided != 0 ? kOneSidedColour : kTwoSidedColour;
  }
}

// The rows the outline took, from `firstRow`: none for a map without walls.
int DrawOutlineRows(const MapFacts& facts, const PanelRoom& room, int firstRow, int mostRows) {
  // Starts without walls (a board cut short before them) would float in an
  // empty box: no outline then.
  if (facts.outline.empty() || mostRows < 1) return 0;
  const OutlineGlyphs glyphs =
      room.unicode && !room.asciiOutline ? OutlineGlyphs::Braille : OutlineGlyphs::Ascii;
  const int rows = OutlineRows(facts, room.columns, mostRows, glyphs);
  const MapOutline outline = DrawOutline(facts, room.columns, rows, glyphs);
  for (int row = 0; row < outline.rows; ++row) {
    for (int column = 0; column < outline.columns; ++column) {
      const OutlineCell& cell = outline.At(column, row);
      if (cell.start == 0 && (cell.oneSided | cell.twoSided) == 0) continue;
      WritePanelText(column + 1, firstRow + row, CellColour(cell),
                     std::u32string(1, CellGlyph(cell, glyphs)));
    }
  }
  return outline.rows;
}

// The heading's rows from row 1, as many as its length needs (a host's name
// may be long, and its port is at the end); the row under them, for what
// follows.
// A heading of several lines (a lobby's under the role) has them apart by
// line ends, each begun on a row of its own.
int DrawHeading(const std::string& heading, const PanelRoom& room) {
  if (heading.empty()) return 1;
  const std::size_t width = static_cast<std::size_t>(room.columns);
  int row = 1;
  std::size_t start = 0;
  while (start <= heading.size() && row <= room.rows) {
    const std::size_t end = std::min(heading.find('\n', start), heading.size());
    const std::string line = heading.substr(start, end - start);
    for (std::size_t at = 0; at < line.size() && row <= room.rows; at += width)
      WritePanelText(1, row++, kHeadingColour, Wide(line.substr(at, width)));
    start = end + 1;
  }
  return row + 1;
}

void DrawPanel(const Shown& map, const PanelRoom& room) {
  const MapFacts& facts = map.facts;
  OpenSidePanel(room);
  const int first = DrawHeading(map.heading, room);
  if (map.name.empty() || first > room.rows) return;
  WritePanelText(1, first, kNameColour, ShownName(map.name, room.unicode));
  // The title and author from NAME.TXT, in the glyphs of the file's bytes,
  // as far as the panel is wide.
  int top = first + 1;
  for (const std::string& note : map.notes) {
    if (top > room.rows) break;
    std::u32string glyphs = ShownName(note, room.unicode);
    if (glyphs.size() > static_cast<std::size_t>(room.columns)) glyphs.resize(room.columns);
    WritePanelText(1, top++, kNotesColour, glyphs);
  }
  const std::vector<Line> lines = FactLines(facts, room.columns);
  const int factRows = static_cast<int>(lines.size());
  // Name, notes, outline, a blank row, the facts; the outline takes what is
  // left.
  const int outlineRows = DrawOutlineRows(facts, room, top, room.rows - top - factRows);
  int row = std::max(top, std::min(top + 1 + outlineRows, room.rows - factRows + 1));
  for (const Line& line : lines) {
    int column = 1;
    for (const Piece& piece : line.pieces) {
      WritePanelText(column, row, piece.attribute, Wide(piece.text));
      column += static_cast<int>(piece.text.size());
    }
    ++row;
  }
}

// The map and heading the standing panel is for, to be laid out again
// after a resize.
std::string wanted;
std::string wantedHeading;

void ShowWantedMapPanel() {
  ShowMapPanel(std::string(wanted), std::string(wantedHeading));
}

}  // namespace

void ShowMapPanel(std::string_view name, std::string_view heading) {
  wanted = std::string(name);
  wantedHeading = std::string(heading);
  SetSidePanelLayout(&ShowWantedMapPanel);
  const PanelRoom room = SidePanelRoomNow();
  if (room.columns <= 0 || room.rows <= 0) {
    HideSidePanel();  // the map is still wanted: a terminal grown wide shows it
    shown.room = room;
    return;
  }
  const bool sameMap = shown.read && shown.name == name;
  const int players = MatchSettings.OptionValue[kPlayersItem];
  const bool cooperative = CountsCooperativeStarts();
  if (sameMap && shown.heading == heading && SidePanel.shown && shown.room == room &&
      shown.players == players && shown.cooperative == cooperative &&
      SidePanel.writeCount == shown.panelWrites) {
    return;
  }
  if (!sameMap) {
    shown.name = std::string(name);
    shown.facts = name.empty() ? MapFacts{} : ReadMapFile(UserMapFile(name));
    shown.notes = name.empty() ? std::vector<std::string>{} : MapNotes(UserMapFile(name));
    shown.read = true;
  }
  shown.heading = std::string(heading);
  DrawPanel(shown, room);
  shown.room = room;
  shown.players = players;
  shown.cooperative = cooperative;
  shown.panelWrites = SidePanel.writeCount;
}

void HideMapPanel() {
  SetSidePanelLayout(nullptr);
  HideSidePanel();
}

void ResetMapPanel() {
  shown = Shown{};
  wanted.clear();
  wantedHeading.clear();
  SetSidePanelLayout(nullptr);
}
