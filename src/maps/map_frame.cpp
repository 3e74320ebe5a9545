#include "maps/map_frame.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct Span {
  std::int64_t low = 0;
  std::int64_t high = 0;
  std::int64_t Width() const { return std::max<std::int64_t>(1, high - low); }
};

// The extent of `values` once the far-off ones at either end are cut: the
// `k` outermost values (k up to the most that may go) go when the gap that
// parts them from the rest is wider than the rest. The largest such `k`
// wins, so that a few far points together (a leftover sector's corners) go
// as one.
Span RobustSpan(std::vector<std::int64_t>& values) {
  std::sort(values.begin(), values.end());
  const std::size_t count = values.size();
  const std::size_t most = std::max<std::size_t>(1, count / 50);
  std::size_t first = 0;
  std::size_t last = count - 1;
  for (std::size_t cut = std::min(most, count - 1); cut >= 1; --cut) {
    const std::int64_t gap = values[cut] - values[cut - 1];
    if (gap > values[last] - values[cut]) {
      first = cut;
      break;
    }
  }
  for (std::size_t cut = std::min(most, last - first); cut >= 1; --cut) {
    const std::int64_t gap = values[last - cut + 1] - values[last - cut];
    if (gap > values[last - cut] - values[first]) {
      last -= cut;
      break;
    }
  }
  return {values[first], values[last]};
}

bool Within(const Span& span, std::int64_t value) {
  return value >= span.low && value <= span.high;
}

// Within the frame, or near enough to widen it.
bool Near(const Span& span, std::int64_t value) {
  return value >= span.low - span.Width() && value <= span.high + span.Width();
}

}  // namespace

void FrameMap(MapFacts& facts) {
  std::vector<const MapStart*> starts;
  if (facts.headerStart) starts.push_back(&*facts.headerStart);
  for (const auto* kind : {&facts.deathmatchStarts, &facts.cooperativeStarts}) {
    for (const MapStart& start : *kind) starts.push_back(&start);
  }
  // Each point once: a wall's end is the next wall's point, and a leftover's
  // lone wall may end where it begins.
  std::vector<std::pair<std::int32_t, std::int32_t>> points;
  points.reserve(facts.outline.size() * 2);
  for (const MapSegment& segment : facts.outline) {
    points.emplace_back(segment.from.x, segment.from.y);
    points.emplace_back(segment.to.x, segment.to.y);
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  std::vector<std::int64_t> xs;
  std::vector<std::int64_t> ys;
  for (const auto& [px, py] : points) {
    xs.push_back(px);
    ys.push_back(py);
  }
  const bool walls = !xs.empty();
  if (!walls) {
    for (const MapStart* start : starts) {
      xs.push_back(start->at.x);
      ys.push_back(start->at.y);
    }
  }
  facts.farPointsLeftOut = 0;
  if (xs.empty()) {
    facts.lowest = facts.highest = {};
    return;
  }
  Span x = RobustSpan(xs);
  Span y = RobustSpan(ys);
  const Span wallX = x;
  const Span wallY = y;
  for (const auto& [px, py] : points) facts.farPointsLeftOut += !(Within(x, px) && Within(y, py));
  for (const MapStart* start : starts) {
    const MapPoint at = start->at;
    if (walls && Near(wallX, at.x) && Near(wallY, at.y)) {
      x = {std::min<std::int64_t>(x.low, at.x), std::max<std::int64_t>(x.high, at.x)};
      y = {std::min<std::int64_t>(y.low, at.y), std::max<std::int64_t>(y.high, at.y)};
    } else if (!(Within(x, at.x) && Within(y, at.y))) {
      ++facts.farPointsLeftOut;
    }
  }
  facts.lowest = {static_cast<std::int32_t>(x.low), static_cast<std::int32_t>(y.low)};
  facts.highest = {static_cast<std::int32_t>(x.high), static_cast<std::int32_t>(y.high)};
}

bool InFrame(const MapFacts& facts, MapPoint point) {
  return point.x >= facts.lowest.x && point.x <= facts.highest.x && point.y >= facts.lowest.y &&
         point.y <= facts.highest.y;
}
