#include "maps/map_frame.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

namespace {

struct Box {
  std::int64_t lowX = 0, lowY = 0, highX = -1, highY = -1;
  bool Empty() const { return highX < lowX; }
  void Add(std::int64_t x, std::int64_t y) {
    if (Empty()) {
      lowX = highX = x;
      lowY = highY = y;
      return;
    }
    lowX = std::min(lowX, x);
    highX = std::max(highX, x);
    lowY = std::min(lowY, y);
    highY = std::max(highY, y);
  }
  std::int64_t Size() const { return std::max(highX - lowX, highY - lowY); }
  bool Holds(std::int64_t x, std::int64_t y) const {
    return x >= lowX && x <= highX && y >= lowY && y <= highY;
  }
  // Within the box, or near enough to widen it: no further off than it is
  // wide and tall.
  bool Near(std::int64_t x, std::int64_t y) const {
    const std::int64_t w = std::max<std::int64_t>(1, highX - lowX);
    const std::int64_t h = std::max<std::int64_t>(1, highY - lowY);
    return x >= lowX - w && x <= highX + w && y >= lowY - h && y <= highY + h;
  }
};

// The points, each once, with their order along each axis; which are cut.
class StrayCut {
 public:
  explicit StrayCut(std::vector<std::array<std::int64_t, 2>> points)
      : points_(std::move(points)), cut_(points_.size(), false) {
    for (int axis = 0; axis < 2; ++axis) {
      order_[axis].resize(points_.size());
      std::iota(order_[axis].begin(), order_[axis].end(), std::size_t{0});
      std::sort(order_[axis].begin(), order_[axis].end(),
                [&](std::size_t a, std::size_t b) { return points_[a][axis] < points_[b][axis]; });
    }
  }

  // Cuts stray points until none is left, or as many as may go: a few
  // (2 %, and at least 2, one at either end) of a map of four points or
  // more.
  int Run() {
    const std::size_t most = std::max<std::size_t>(2, points_.size() / 50);
    int cut = 0;
    while (points_.size() >= 4 && static_cast<std::size_t>(cut) < most) {
      const std::vector<std::size_t> strays = Strays();
      if (strays.empty()) break;
      for (const std::size_t stray : strays) {
        if (cut_[stray] || static_cast<std::size_t>(cut) >= most) continue;
        cut_[stray] = true;
        ++cut;
      }
    }
    return cut;
  }

  Box Kept() const {
    Box box;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (!cut_[i]) box.Add(points_[i][0], points_[i][1]);
    }
    return box;
  }

 private:
  // The kept point `rank` places from the low (or high) end of `axis`,
  // passing over `skip`; none past the end.
  std::optional<std::size_t> Kept(int axis, bool high, std::size_t rank,
                                  std::array<std::optional<std::size_t>, 2> skip) const {
    const std::vector<std::size_t>& order = order_[axis];
    for (std::size_t step = 0; step < order.size(); ++step) {
      const std::size_t index = order[high ? order.size() - 1 - step : step];
      if (cut_[index] || skip[0] == index || skip[1] == index) continue;
      if (rank-- == 0) return index;
    }
    return std::nullopt;
  }

  // The point alone at one end of `axis` (none when another shares its
  // place on the axis), and its gap to the next.
  std::optional<std::size_t> Alone(int axis, bool high, std::int64_t& gap) const {
    const auto end = Kept(axis, high, 0, {});
    const auto next = Kept(axis, high, 1, {});
    if (!end || !next) return std::nullopt;
    gap = high ? points_[*end][axis] - points_[*next][axis]
               : points_[*next][axis] - points_[*end][axis];
    return gap > 0 ? end : std::nullopt;
  }

  // The size of what is kept but `skip`, on both axes.
  std::int64_t RestSize(std::array<std::optional<std::size_t>, 2> skip) const {
    std::int64_t size = 0;
    for (int axis = 0; axis < 2; ++axis) {
      const auto low = Kept(axis, false, 0, skip);
      const auto high = Kept(axis, true, 0, skip);
      if (low && high) size = std::max(size, points_[*high][axis] - points_[*low][axis]);
    }
    return size;
  }

  // The points alone at an end of an axis that lie further from the next
  // than the rest, with the other end's lone point set aside, is wide or
  // tall: strays on both sides of a map go together.
  std::vector<std::size_t> Strays() const {
    std::vector<std::size_t> strays;
    for (int axis = 0; axis < 2; ++axis) {
      std::int64_t lowGap = 0;
      std::int64_t highGap = 0;
      const auto low = Alone(axis, false, lowGap);
      const auto high = Alone(axis, true, highGap);
      const std::int64_t rest = RestSize({low, high});
      if (low && lowGap > rest) strays.push_back(*low);
      if (high && highGap > rest) strays.push_back(*high);
    }
    return strays;
  }

  std::vector<std::array<std::int64_t, 2>> points_;
  std::vector<bool> cut_;
  std::array<std::vector<std::size_t>, 2> order_;
};

// Each end point once, of the reached walls (of all walls when none is).
std::vector<std::array<std::int64_t, 2>> FramedPoints(const std::vector<MapSegment>& outline) {
  const bool anyReached = std::any_of(outline.begin(), outline.end(),
                                      [](const MapSegment& segment) { return segment.reachable; });
  std::vector<std::array<std::int64_t, 2>> points;
  points.reserve(outline.size() * 2);
  for (const MapSegment& segment : outline) {
    if (anyReached && !segment.reachable) continue;
    points.push_back({segment.from.x, segment.from.y});
    points.push_back({segment.to.x, segment.to.y});
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

std::vector<const MapStart*> AllStarts(const MapFacts& facts) {
  std::vector<const MapStart*> starts;
  if (facts.headerStart) starts.push_back(&*facts.headerStart);
  for (const auto* kind : {&facts.deathmatchStarts, &facts.cooperativeStarts}) {
    for (const MapStart& start : *kind) starts.push_back(&start);
  }
  return starts;
}

// What nobody reaches and the frame leaves out: each room once, and the
// points of a leftover's one or two walls (no room at all) each.
void CountUnreachableOutside(MapFacts& facts, const Box& frame) {
  std::map<int, int> walls;  // of each sector in the outline
  for (const MapSegment& segment : facts.outline) ++walls[segment.sector];
  std::set<int> rooms;
  std::set<std::pair<std::int32_t, std::int32_t>> points;
  for (const MapSegment& segment : facts.outline) {
    if (segment.reachable) continue;
    for (const MapPoint end : {segment.from, segment.to}) {
      if (frame.Holds(end.x, end.y)) continue;
      if (segment.sector >= 0 && walls[segment.sector] >= 3) {
        rooms.insert(segment.sector);
      } else {
        points.insert({end.x, end.y});
      }
    }
  }
  facts.unreachableRoomsLeftOut = static_cast<int>(rooms.size());
  facts.farPointsLeftOut += static_cast<int>(points.size());
}

}  // namespace

void FrameMap(MapFacts& facts) {
  facts.farPointsLeftOut = 0;
  facts.unreachableRoomsLeftOut = 0;
  StrayCut points(FramedPoints(facts.outline));
  facts.farPointsLeftOut = points.Run();
  Box frame = points.Kept();
  const Box walls = frame;
  for (const MapStart* start : AllStarts(facts)) {
    const MapPoint at = start->at;
    // A start in a sector is where a player plays; one outside every
    // sector only near the walls.
    if (walls.Empty() || start->Inside() || walls.Near(at.x, at.y)) {
      frame.Add(at.x, at.y);
    } else if (!frame.Holds(at.x, at.y)) {
      ++facts.farPointsLeftOut;
    }
  }
  if (frame.Empty()) {
    facts.lowest = facts.highest = {};
    return;
  }
  CountUnreachableOutside(facts, frame);
  facts.lowest = {static_cast<std::int32_t>(frame.lowX), static_cast<std::int32_t>(frame.lowY)};
  facts.highest = {static_cast<std::int32_t>(frame.highX), static_cast<std::int32_t>(frame.highY)};
}

bool InFrame(const MapFacts& facts, MapPoint point) {
  return point.x >= facts.lowest.x && point.x <= facts.highest.x && point.y >= facts.lowest.y &&
         point.y <= facts.highest.y;
}
