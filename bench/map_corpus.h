// Generated maps of real sizes, for the listing's and the outline's
// benchmarks: a grid of rooms joined by two-sided walls, half of them with
// a pillar, with sprites in the rooms and starts of both kinds; from 40 to
// 200 rooms (hundreds of walls), and every fiftieth map near the engine's
// limits (1,000 sectors, 8,000 walls, 4,000 sprites).
#pragma once

#include <string>

// The bytes of map number `index` of the corpus.
std::string CorpusMapBytes(int index);

// Writes maps 0 to `count` - 1 into `folder` as M00000.MAP and on.
void WriteCorpus(const std::string& folder, int count);
