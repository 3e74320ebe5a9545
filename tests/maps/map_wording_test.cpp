// The words for the starts: the players they allow, at most a match's, and
// the places they give, where starts close together are one.
#include "maps/map_wording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MapWording, WhatTheStartsAllow) {
  const std::pair<std::size_t, std::string> cases[] = {
      {0, "enough for 1 player"},
      {1, "enough for 2 players"},
      {7, "enough for 8 players"},
      {8, "enough for 8 players (9 starts)"},
      {11, "enough for 8 players (12 starts)"},
      {15, "enough for 8 players (16 starts)"},
      {16, "too many for a deathmatch"},
  };
  for (const auto& [starts, words] : cases) EXPECT_EQ(StartsAllow(starts, false), words) << starts;
  EXPECT_EQ(StartsAllow(16, true), "too many for a co-operative match");
}

std::vector<MapStart> At(std::initializer_list<MapPoint> points) {
  std::vector<MapStart> starts;
  for (const MapPoint& point : points) starts.push_back({point});
  return starts;
}

// Closer than 256 units is one place, and so is a chain of such starts,
// whatever order they come in.
TEST(MapWording, StartsCloseTogetherAreOnePlace) {
  struct Case {
    const char* what;
    std::vector<MapStart> starts;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"none", {}, "0 DM starts"},
      {"one", At({{0, 0}}), "1 DM start"},
      {"three on one spot", At({{5, 5}, {5, 5}, {5, 5}}), "3 DM starts, 1 place"},
      {"255 apart", At({{0, 0}, {255, 0}}), "2 DM starts, 1 place"},
      {"256 apart", At({{0, 0}, {256, 0}}), "2 DM starts"},
      {"255 apart on a diagonal", At({{0, 0}, {180, 180}}), "2 DM starts, 1 place"},
      {"256 apart on a diagonal", At({{0, 0}, {182, 182}}), "2 DM starts"},
      {"a chain", At({{400, 0}, {0, 0}, {200, 0}, {5000, 0}}), "4 DM starts, 2 places"},
      {"near in x, far in y", At({{0, 0}, {10, 5000}, {20, -5000}}), "3 DM starts"},
      {"at the ends of the coordinates", At({{-2147483647 - 1, 0}, {2147483647, 0}}),
       "2 DM starts"},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsCounted(c.starts, "DM"), c.words) << c.what;
}

}  // namespace
