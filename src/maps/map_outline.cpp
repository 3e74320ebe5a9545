#include "maps/map_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "maps/map_frame.h"

namespace {

struct DotShape {
  int across;
  int down;
};

DotShape DotsOf(OutlineGlyphs glyphs) {
  return glyphs == OutlineGlyphs::Braille ? DotShape{2, 4} : DotShape{1, 2};
}

// The braille dot numbering: dots 1-3 and 7 down the left column, 4-6 and 8
// down the right one.
constexpr std::uint8_t kBrailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// Widened before subtracting, since two 32-bit ends can lie further apart than an int32 holds. The
// floor of 1 keeps a map without width or height from causing a division by zero.
std::int64_t Extent(std::int32_t low, std::int32_t high) {
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(high) - low);
}

// Map units to dots: one scale for both axes, so the map keeps its shape
// (a dot is about as wide as it is tall in both cell shapes).
class Projection {
 public:
  Projection(const MapFacts& facts, int dotsAcross, int dotsDown)
      : low_(facts.lowest), across_(dotsAcross), down_(dotsDown) {
    const double width = static_cast<double>(Extent(facts.lowest.x, facts.highest.x));
    const double height = static_cast<double>(Extent(facts.lowest.y, facts.highest.y));
    // A row of n dots spans n - 1 steps. The tighter axis sets the scale and the offsets centre
    // the other: 1000 by 500 units on 20 by 12 dots give min(0.019, 0.022) = 0.019, so the height
    // takes 9.5 of 11 steps and offsetY_ is 0.75.
    scale_ = std::min((dotsAcross - 1) / width, (dotsDown - 1) / height);
    offsetX_ = ((dotsAcross - 1) - width * scale_) / 2;
    offsetY_ = ((dotsDown - 1) - height * scale_) / 2;
  }
  int X(std::int32_t x) const {
    return Clamp((x - static_cast<double>(low_.x)) * scale_ + offsetX_, across_);
  }
  int Y(std::int32_t y) const {
    return Clamp((y - static_cast<double>(low_.y)) * scale_ + offsetY_, down_);
  }

 private:
  // Clamped while still a double: a hostile map's coordinates may lie
  // beyond what an int holds.
  static int Clamp(double dot, int count) {
    if (!(dot > 0)) return 0;  // NaN too
    // The cap at count - 1 keeps the result a valid dot index; Canvas relies on it, as it checks
    // no bounds itself.
    return static_cast<int>(std::lround(std::min(dot, static_cast<double>(count - 1))));
  }
  MapPoint low_;
  int across_;
  int down_;
  double scale_ = 1;
  double offsetX_ = 0;
  double offsetY_ = 0;
};

class Canvas {
 public:
  Canvas(MapOutline& outline) : outline_(outline), dots_(DotsOf(outline.glyphs)) {}

  // The quotient finds the cell and the remainder the bit: braille dot (3, 5) falls in column 1,
  // row 1, as kBrailleBit[1][1] = 0x10. Bits are or-ed in, so crossing walls add up.
  void Dot(int x, int y, bool twoSided) {
    OutlineCell& cell = CellAt(x / dots_.across, y / dots_.down);
    const std::uint8_t bit = outline_.glyphs == OutlineGlyphs::Braille
                                 ? kBrailleBit[y % 4][x % 2]
                                 : static_cast<std::uint8_t>(1u << (y % 2));
    (twoSided ? cell.twoSided : cell.oneSided) |= bit;
  }

  // Bresenham's line: as many dots as the longer axis has, never more than
  // the canvas is wide and tall.
  void Line(int x0, int y0, int x1, int y1, bool twoSided) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      Dot(x0, y0, twoSided);
      if (x0 == x1 && y0 == y1) return;
      // Both tests use this one value, taken before error changes, so a step may move on both
      // axes. From (0, 0) to (3, 1) error starts at 2 and the dots are (0, 0), (1, 0), (2, 1), (3,
      // 1).
      const int doubled = 2 * error;
      if (doubled >= dy) {
        error += dy;
        x0 += stepX;
      }
      if (doubled <= dx) {
        error += dx;
        y0 += stepY;
      }
    }
  }

  void Mark(int x, int y, char start) {
    OutlineCell& cell = CellAt(x / dots_.across, y / dots_.down);
    const auto rank = [](char mark) { return mark == 'P' ? 3 : mark == 'D' ? 2 : mark == 'C'; };
    // An empty cell ranks 0 and only a higher rank replaces a mark, so the order of marking does
    // not affect the result.
    if (rank(start) > rank(cell.start)) cell.start = start;
  }

 private:
  OutlineCell& CellAt(int column, int row) {
    return outline_
        .cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(outline_.columns) +
               static_cast<std::size_t>(column)];
  }
  // Held by reference: the outline must outlive the canvas, with its glyphs set before the canvas
  // is built and its cells sized before drawing.
  MapOutline& outline_;
  DotShape dots_;
};

// A map whose walls all stand on one spot: scaled up, its one point would
// sit in a corner with nothing to tell what it is, so the middle cell is
// filled, under the start that stands there.
void DrawOneMark(const MapFacts& facts, MapOutline& outline) {
  OutlineCell& cell = outline.cells[static_cast<std::size_t>(outline.rows / 2) *
                                        static_cast<std::size_t>(outline.columns) +
                                    static_cast<std::size_t>(outline.columns / 2)];
  cell.oneSided = outline.glyphs == OutlineGlyphs::Braille ? 0xFF : 0x03;
  const auto here = [&facts](const MapStart& start) { return start.at == facts.lowest; };
  const auto any = [&here](const std::vector<MapStart>& starts) {
    return std::any_of(starts.begin(), starts.end(), here);
  };
  if (any(facts.cooperativeStarts)) cell.start = 'C';
  if (any(facts.deathmatchStarts)) cell.start = 'D';
  if (facts.headerStart && here(*facts.headerStart)) cell.start = 'P';
}

}  // namespace

int OutlineRows(const MapFacts& facts, int columns, int mostRows, OutlineGlyphs glyphs) {
  const DotShape dots = DotsOf(glyphs);
  const double width = static_cast<double>(Extent(facts.lowest.x, facts.highest.x));
  const double height = static_cast<double>(Extent(facts.lowest.y, facts.highest.y));
  // The inverse of the projection's scale: 1000 by 500 units in 10 braille columns need 500 * 19 /
  // 1000 + 1 = 10.5 dots, hence 3 rows.
  const double dotsDown = height * (columns * dots.across - 1) / width + 1;
  const double rows = std::ceil(dotsDown / dots.down);
  const int most = std::max(1, mostRows);
  if (!(rows >= 1)) return 1;  // NaN too
  // Compared as doubles first, so a very tall map's row count is never cast to an int that cannot
  // hold it.
  return rows >= most ? most : static_cast<int>(rows);
}

MapOutline DrawOutline(const MapFacts& facts, int columns, int rows, OutlineGlyphs glyphs) {
  MapOutline outline;
  outline.columns = std::max(1, columns);
  outline.rows = std::max(1, rows);
  outline.glyphs = glyphs;
  outline.cells.assign(static_cast<std::size_t>(outline.columns) * outline.rows, OutlineCell{});
  const DotShape dots = DotsOf(glyphs);
  if (!facts.outline.empty() && facts.lowest == facts.highest) {
    DrawOneMark(facts, outline);
    return outline;
  }
  const Projection project(facts, outline.columns * dots.across, outline.rows * dots.down);
  Canvas canvas(outline);
  // What lies outside the frame is far off the map: drawn, it would stretch
  // lines to the edge of the drawing.
  const auto shown = [&facts](const MapStart& start) { return InFrame(facts, start.at); };
  for (const MapSegment& segment : facts.outline) {
    if (!InFrame(facts, segment.from) || !InFrame(facts, segment.to)) continue;
    canvas.Line(project.X(segment.from.x), project.Y(segment.from.y), project.X(segment.to.x),
                project.Y(segment.to.y), segment.twoSided);
  }
  for (const MapStart& start : facts.cooperativeStarts) {
    if (shown(start)) canvas.Mark(project.X(start.at.x), project.Y(start.at.y), 'C');
  }
  for (const MapStart& start : facts.deathmatchStarts) {
    if (shown(start)) canvas.Mark(project.X(start.at.x), project.Y(start.at.y), 'D');
  }
  if (facts.headerStart && shown(*facts.headerStart)) {
    canvas.Mark(project.X(facts.headerStart->at.x), project.Y(facts.headerStart->at.y), 'P');
  }
  return outline;
}

std::string CellText(const OutlineCell& cell, OutlineGlyphs glyphs) {
  if (cell.start != 0) return std::string(1, cell.start);
  const unsigned bits = cell.oneSided | cell.twoSided;
  // A plain blank, not the empty braille character, because OutlineLines finds trailing blanks by
  // comparing with " ".
  if (bits == 0) return " ";
  if (glyphs == OutlineGlyphs::Ascii) return bits == 1 ? "'" : bits == 2 ? "." : ":";
  // U+2800 plus the dot bits, in UTF-8.
  return {static_cast<char>(0xE2), static_cast<char>(0xA0 | (bits >> 6)),
          static_cast<char>(0x80 | (bits & 0x3F))};
}

std::vector<std::string> OutlineLines(const MapOutline& outline) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(outline.rows));
  for (int row = 0; row < outline.rows; ++row) {
    std::string line;
    std::size_t kept = 0;
    for (int column = 0; column < outline.columns; ++column) {
      const std::string text = CellText(outline.At(column, row), outline.glyphs);
      line += text;
      // Counted in bytes, since a braille cell takes three; the cut therefore falls between cells.
      // An empty row still yields a line.
      if (text != " ") kept = line.size();
    }
    line.resize(kept);
    lines.push_back(std::move(line));
  }
  return lines;
}
