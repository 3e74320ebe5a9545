// What the reader of a user map (maps/map_file.h) tells of it, and the
// engine's limits it is judged by: kept apart from the reading so that the
// checks of its faults (maps/map_faults.h) and the reading can both fill it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace map_limit {
inline constexpr int kSupportedVersion = 7;
inline constexpr int kSectors = 1024;
inline constexpr int kWalls = 8192;
inline constexpr int kSprites = 4096;
inline constexpr std::size_t kHeaderBytes = 20;  // version, start, angle, start sector
inline constexpr std::size_t kSectorBytes = 40;
inline constexpr std::size_t kWallBytes = 32;
inline constexpr std::size_t kSpriteBytes = 44;
// The largest board the engine loads: no more is ever read of a file.
inline constexpr std::size_t kLargestMapBytes =
    kHeaderBytes + 3 * 2 + kSectors * kSectorBytes + kWalls * kWallBytes + kSprites * kSpriteBytes;
// The game's player sprites: a start for each player but the first, whose
// start is the header's; the game spawns a player sprite at the header's
// start too, and exits with "Too many player sprites" when a match finds
// more than 16 of them.
inline constexpr int kPlayerSprite = 1405;
inline constexpr int kMostPlayers = 16;
// The game reads a sprite's sector and status to file it: a sprite whose
// bytes end after them is loaded, its later fields as a fresh engine's
// zeroed table holds them.
inline constexpr std::size_t kSpriteFiledBytes = 28;
// The sector effectors that carry a player from one sector to another, by
// their lotag: a teleporter or water transport (7) to the effector of its
// hitag, a one-way transport's end (23), the transport elevator (17) to
// the elevator of its hitag.
inline constexpr int kSectorEffector = 1;
inline constexpr int kTeleporter = 7;
inline constexpr int kTransportElevator = 17;
inline constexpr int kTeleporterEnd = 23;
}  // namespace map_limit

// The starts a match counts: a co-operative match counts the co-operative
// ones, every other game type the deathmatch ones.
enum class StartKind : std::uint8_t { Deathmatch, Cooperative };

// What the game makes of a map, in the order of their colours: it plays
// (green), it loads and plays with a fault the engine survives (yellow), or
// it will not start or crashes (red). How the engine meets each fault is told
// where the reader finds it (map_file.cpp).
enum class MapOutcome : std::uint8_t { Plays, PlaysWithFaults, WillNotStart };

struct MapPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  constexpr bool operator==(const MapPoint&) const = default;
};

// A wall of the outline, from its point to the next point of its loop. A
// two-sided wall (one with a sector behind it) is given once when its two
// sides lead to each other, and from each side that does not lead back.
struct MapSegment {
  MapPoint from;
  MapPoint to;
  bool twoSided = false;
  // The sector whose loop holds the wall (-1 for none), and whether a
  // player can reach a sector on either side of it: from a start, through
  // two-sided walls and the effectors that carry him.
  int sector = -1;
  bool reachable = true;
};

// How much of a map to read: the verdict, counts and starts alone (for a
// listing), or the outline and its frame as well.
enum class MapReading : std::uint8_t { Verdict, Outline };

struct MapStart {
  MapPoint at;
  std::int32_t z = 0;
  std::int16_t angle = 0;
  // The sector the engine's test finds the start in, -1 for none: a player
  // put where no sector holds him has no sector, and dies at once.
  int sector = -1;
  bool Inside() const { return sector >= 0; }
};

struct MapFacts {
  // What the file alone decides: the limit on the starts depends on the
  // match as well, and is added by the wording (maps/map_wording.h).
  MapOutcome outcome = MapOutcome::Plays;
  // The fault named, the worst first found: "truncated: ends in the walls",
  // "version 8: made for a newer engine", "1,500 sectors: over the game's
  // 1,024", "player 1 starts outside the map", "gone", "unreadable: ...";
  // empty when the map plays.
  std::string fault;
  std::uint64_t fileBytes = 0;
  std::uint64_t extraBytes = 0;  // behind the sprites: the game never reads them
  std::optional<std::int32_t> version;
  // As read; none when the file ends before the count.
  std::optional<int> sectors;
  std::optional<int> walls;
  std::optional<int> sprites;
  int missingSprites = 0;                   // counted, but cut off before their sector
  std::optional<MapStart> headerStart;      // player 1's start
  std::vector<MapStart> deathmatchStarts;   // player sprites with lotag 0
  std::vector<MapStart> cooperativeStarts;  // with lotag 1
  // Only the walls whose next point is sound; none when only the verdict
  // was asked for (MapReading::Verdict).
  std::vector<MapSegment> outline;
  // The frame of the outline: the bounds of the walls players reach and
  // the starts, but for stray points far off them (maps/map_frame.h); what
  // it leaves out is counted.
  MapPoint lowest;
  MapPoint highest;
  int farPointsLeftOut = 0;
  int unreachableRoomsLeftOut = 0;

  bool Plays() const { return outcome == MapOutcome::Plays; }
};

// "1,500": counts in the verdicts are written as the user reads them.
std::string GroupedNumber(std::int64_t value);

// "1 sector", "1,500 walls": the one plural rule of the words about maps.
std::string Counted(std::int64_t count, const char* singular, const char* plural);
