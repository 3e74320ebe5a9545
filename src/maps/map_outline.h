// A map's walls drawn into character cells, for a text screen: braille cells
// of 2×4 dots under a UTF-8 locale, ASCII cells of 1×2 dots otherwise. Each
// cell keeps the dots of one-sided walls (the map's edge and its solid walls)
// apart from those of two-sided ones (where one sector opens into another),
// and the start it holds, so whoever draws it can give each its own look.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maps/map_file.h"

enum class OutlineGlyphs : std::uint8_t { Braille, Ascii };

struct OutlineCell {
  std::uint8_t oneSided = 0;  // dot bits: braille's, or for ASCII 1 top and 2 bottom
  std::uint8_t twoSided = 0;
  // The start in the cell: 'P' player 1's (the header's), 'D' a deathmatch
  // start, 'C' a co-operative one, 0 none; player 1's wins, then 'D'.
  char start = 0;
};

struct MapOutline {
  int columns = 0;
  int rows = 0;
  OutlineGlyphs glyphs = OutlineGlyphs::Braille;
  std::vector<OutlineCell> cells;  // row by row

  const OutlineCell& At(int column, int row) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
};

// The rows that `columns` columns need to show the map at its own shape, at
// least 1 and at most `mostRows`.
int OutlineRows(const MapFacts& facts, int columns, int mostRows, OutlineGlyphs glyphs);

// The outline and the starts, scaled to fit `columns` × `rows` and centred.
MapOutline DrawOutline(const MapFacts& facts, int columns, int rows, OutlineGlyphs glyphs);

// One cell as text: its start letter, or its dots of both kinds (a blank
// for none); braille as UTF-8.
std::string CellText(const OutlineCell& cell, OutlineGlyphs glyphs);

// Every row as text, each without trailing blanks.
std::vector<std::string> OutlineLines(const MapOutline& outline);
