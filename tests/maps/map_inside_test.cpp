// The engine's inside test on sectors whose walls are not axis-aligned: a
// wall that crosses the point's line with its ends on both sides of the
// point is decided by the sign of a cross product, in either direction the
// wall runs. Every point of a grid over the sector's bounds is judged as
// exact geometry judges it (no point lies on a wall), so any change to the
// crossing term shows.
#include "maps/map_inside.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Polygon {
  const char* what;
  std::vector<MapPoint> corners;  // the loop, clockwise as Build draws it (y down)
};

// Even-odd, by where each wall meets the point's line: small coordinates,
// so a double holds it exactly enough.
bool ExactlyInside(const std::vector<MapPoint>& corners, MapPoint p) {
  bool inside = false;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const MapPoint a = corners[i];
    const MapPoint b = corners[(i + 1) % corners.size()];
    if ((a.y > p.y) == (b.y > p.y)) continue;
    const double meets = a.x + double(p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (p.x < meets) inside = !inside;
  }
  return inside;
}

TEST(MapInside, SlantedWallsAreJudgedByTheirCrossingInEitherDirection) {
  const std::vector<Polygon> polygons = {
      {"a diamond", {{0, -1000}, {1000, 0}, {0, 1000}, {-1000, 0}}},
      {"a slanted quadrilateral", {{-900, -300}, {700, -1000}, {1000, 800}, {-400, 600}}},
      {"a triangle with a wall falling and one rising", {{-1000, 1000}, {0, -1000}, {1000, 200}}},
      {"a concave arrow", {{-1000, -1000}, {1000, 0}, {-1000, 1000}, {-200, 0}}},
  };
  for (const Polygon& polygon : polygons) {
    std::vector<BoardWall> walls;
    const auto count = static_cast<std::int16_t>(polygon.corners.size());
    for (std::int16_t i = 0; i < count; ++i) {
      walls.push_back({polygon.corners[static_cast<std::size_t>(i)],
                       static_cast<std::int16_t>((i + 1) % count)});
    }
    const BoardSector sector{0, count};
    int inside = 0;
    int outside = 0;
    // Odd coordinates: no grid point lies on a corner or a wall's line
    // through the even corners.
    for (std::int32_t y = -1099; y <= 1099; y += 34) {
      for (std::int32_t x = -1099; x <= 1099; x += 34) {
        const MapPoint point{x, y};
        const bool expected = ExactlyInside(polygon.corners, point);
        ASSERT_EQ(InsideSector(point, sector, walls), std::optional<bool>(expected))
            << polygon.what << " at " << x << ", " << y;
        (expected ? inside : outside) += 1;
      }
    }
    EXPECT_GT(inside, 100) << polygon.what;
    EXPECT_GT(outside, 100) << polygon.what;
  }
}

// A point inside the bounds of a slanted sector but outside it, beside
// each of its four walls: the test the game makes of a start there.
TEST(MapInside, AStartBesideASlantedWallIsInNoSector) {
  const std::vector<BoardWall> walls = {
      {{0, -1000}, 1}, {{1000, 0}, 2}, {{0, 1000}, 3}, {{-1000, 0}, 0}};
  const std::vector<BoardSector> sectors = {{0, 4}};
  for (const MapPoint corner :
       {MapPoint{700, -700}, MapPoint{700, 700}, MapPoint{-700, 700}, MapPoint{-700, -700}}) {
    EXPECT_EQ(SectorOfPoint(corner, 0, sectors, walls), -1) << corner.x << ", " << corner.y;
    const MapPoint within{corner.x / 2, corner.y / 2};
    EXPECT_EQ(SectorOfPoint(within, -1, sectors, walls), 0) << within.x << ", " << within.y;
  }
}

}  // namespace
