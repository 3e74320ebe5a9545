// Every place a failure is raised at, each with the operation it stands for.
//
// A place SSSS:OOOO names the subsystem by its segment and the operation by
// its offset, as the DOS runtime's error line gives it. The table in
// doc/reliability.md is written from kFailurePlaceTable, and a test checks that the
// two agree.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct FailurePlace {
  std::uint16_t segment;
  std::uint16_t offset;
  constexpr bool operator==(const FailurePlace&) const = default;
};

namespace failure_place {

// The settings file FSTARTER.INF, read or created at start-up. It is created
// under a temporary name and renamed into place.
inline constexpr FailurePlace kOpenSettings{0x0001, 0x0010};
inline constexpr FailurePlace kReadSettings{0x0001, 0x0020};
inline constexpr FailurePlace kCloseSettings{0x0001, 0x0030};
inline constexpr FailurePlace kCreateSettings{0x0001, 0x0040};
inline constexpr FailurePlace kWriteSettings{0x0001, 0x0050};
inline constexpr FailurePlace kCloseCreatedSettings{0x0001, 0x0060};
inline constexpr FailurePlace kReplaceSettings{0x0001, 0x0070};  // the rename into place

// The game's duke3d.cfg, read at start-up.
inline constexpr FailurePlace kOpenGameConfig{0x0002, 0x0010};
inline constexpr FailurePlace kReadGameConfig{0x0002, 0x0020};
inline constexpr FailurePlace kCloseGameConfig{0x0002, 0x0030};

// The steps of a configuration file's rewrite before the launch, in their
// order: each fails at 0003:(the file's base + the step).
inline constexpr std::uint16_t kRewriteSegment = 0x0003;
enum RewriteStep : std::uint16_t {
  kTempNameInTheWay = 0x10,  // a file of the temporary name is there already
  kOpenOld = 0x20,
  kCreateTemp = 0x30,
  kReadOld = 0x40,
  kWriteTemp = 0x50,
  kSetPermissions = 0x60,  // the new file gets the old one's owner, group, bits and ACL
  kCloseOld = 0x70,
  kSyncTemp = 0x80,
  kCloseTemp = 0x90,
  kReplaceOld = 0xA0,     // the rename of the new file over the old one
  kSyncDirectory = 0xB0,  // after the rename: the file already holds the new contents
};
inline constexpr std::uint16_t kLauncherConfigBase = 0x0000;  // commit.dat and commit.in
inline constexpr std::uint16_t kGameConfigBase = 0x0100;      // duke3d.cfg and duke3d.in

constexpr FailurePlace RewritePlace(std::uint16_t base, RewriteStep step) {
  return {kRewriteSegment, static_cast<std::uint16_t>(base + step)};
}

// Memory: the map catalogue's requests to the heap arena, and any request
// the system refused.
inline constexpr FailurePlace kPatternBuffer{0x0004, 0x0010};
inline constexpr FailurePlace kMapEntry{0x0004, 0x0020};
inline constexpr FailurePlace kOutOfMemoryPlace{0x0004, 0x00F0};

// A map file read for its facts. A failure there becomes the map's verdict
// ("unreadable: ..."), never a runtime error line, so these two are not in
// the table below.
inline constexpr FailurePlace kOpenMapFile{0x0007, 0x0010};
inline constexpr FailurePlace kReadMapFile{0x0007, 0x0020};

// The record of the last match ($XDG_STATE_HOME/fstarter/last-match), read
// for --again and written at F10. A failure there is a warning and the
// program goes on, never a runtime error line, so these are not in the
// table below either.
inline constexpr FailurePlace kOpenMatchRecord{0x0008, 0x0010};
inline constexpr FailurePlace kReadMatchRecord{0x0008, 0x0020};
inline constexpr FailurePlace kCreateMatchRecord{0x0008, 0x0030};
inline constexpr FailurePlace kWriteMatchRecord{0x0008, 0x0040};
inline constexpr FailurePlace kSyncMatchRecord{0x0008, 0x0050};
inline constexpr FailurePlace kCloseMatchRecord{0x0008, 0x0060};
inline constexpr FailurePlace kReplaceMatchRecord{0x0008, 0x0070};
inline constexpr FailurePlace kSyncMatchRecordFolder{0x0008, 0x0080};
inline constexpr FailurePlace kMakeMatchRecordFolder{0x0008, 0x0090};
inline constexpr FailurePlace kLockMatchRecord{0x0008, 0x00A0};

// A map fetched from the host's lobby, written beside the others. A failure
// there leaves no file and the match goes on without the copy, never a
// runtime error line, so these are not in the table below.
inline constexpr FailurePlace kCreateFetchedMap{0x0009, 0x0010};
inline constexpr FailurePlace kWriteFetchedMap{0x0009, 0x0020};
inline constexpr FailurePlace kSyncFetchedMap{0x0009, 0x0030};
inline constexpr FailurePlace kCloseFetchedMap{0x0009, 0x0040};
inline constexpr FailurePlace kReplaceFetchedMap{0x0009, 0x0050};
inline constexpr FailurePlace kSyncFetchedMapFolder{0x0009, 0x0060};

// The terminal.
inline constexpr FailurePlace kReadTerminal{0x0006, 0x0010};
inline constexpr FailurePlace kWaitForKeys{0x0006, 0x0020};
inline constexpr FailurePlace kWriteTerminal{0x0006, 0x0030};

}  // namespace failure_place

// One row of the table of places: a place, or a run of places up to
// `lastOffset` that one text covers, and what failed there.
struct FailurePlaceRow {
  FailurePlace place;
  std::uint16_t lastOffset;  // equal to place.offset for a single place
  std::string_view operation;
};

namespace failure_place {
constexpr FailurePlaceRow Row(FailurePlace place, std::string_view operation) {
  return {place, place.offset, operation};
}
constexpr FailurePlaceRow LauncherStep(RewriteStep step, std::string_view operation) {
  return Row(RewritePlace(kLauncherConfigBase, step), operation);
}
}  // namespace failure_place

// The table of places in doc/reliability.md's order and words.
inline constexpr std::array kFailurePlaceTable = {
    failure_place::Row(failure_place::kOpenSettings, "opening `FSTARTER.INF` to read it"),
    failure_place::Row(failure_place::kReadSettings, "reading `FSTARTER.INF`"),
    failure_place::Row(failure_place::kCloseSettings, "closing `FSTARTER.INF` after reading"),
    failure_place::Row(failure_place::kCreateSettings,
                       "creating `FSTARTER.INF` (under the temporary name `FSTARTER.$$$`)"),
    failure_place::Row(failure_place::kWriteSettings,
                       "writing and flushing `FSTARTER.INF` (101: the disk is full; no "
                       "`FSTARTER.INF` is left)"),
    failure_place::Row(failure_place::kCloseCreatedSettings, "closing the created `FSTARTER.INF`"),
    failure_place::Row(failure_place::kReplaceSettings,
                       "renaming `FSTARTER.$$$` to `FSTARTER.INF`, and flushing the directory"),
    failure_place::Row(failure_place::kOpenGameConfig, "opening `duke3d.cfg` to read it"),
    failure_place::Row(failure_place::kReadGameConfig, "reading `duke3d.cfg`"),
    failure_place::Row(failure_place::kCloseGameConfig, "closing `duke3d.cfg` after reading"),
    failure_place::LauncherStep(failure_place::kTempNameInTheWay,
                                "`commit.in` (any case) is already there: nothing was touched "
                                "(005)"),
    failure_place::LauncherStep(failure_place::kOpenOld,
                                "opening `commit.dat` (002: it is missing; run the game's setup "
                                "here; 005: it is read-only: nothing was touched)"),
    failure_place::LauncherStep(failure_place::kCreateTemp,
                                "creating `commit.in` (005: the directory is read-only; 101: the "
                                "disk is full)"),
    failure_place::LauncherStep(failure_place::kReadOld, "reading `commit.dat`"),
    failure_place::LauncherStep(failure_place::kWriteTemp,
                                "writing `commit.in` (101: the disk is full; `commit.dat` is "
                                "unchanged)"),
    failure_place::LauncherStep(failure_place::kSetPermissions,
                                "giving `commit.in` the owner, group, permissions, ACL and "
                                "user attributes of `commit.dat`"),
    failure_place::LauncherStep(failure_place::kCloseOld, "closing `commit.dat` after reading"),
    failure_place::LauncherStep(failure_place::kSyncTemp, "flushing `commit.in` to the disk"),
    failure_place::LauncherStep(failure_place::kCloseTemp, "closing `commit.in`"),
    failure_place::LauncherStep(failure_place::kReplaceOld,
                                "renaming `commit.in` over `commit.dat` (005: check the "
                                "directory's permissions)"),
    failure_place::LauncherStep(failure_place::kSyncDirectory,
                                "flushing the directory after the rename: `commit.dat` already "
                                "holds its new contents"),
    FailurePlaceRow{
        failure_place::RewritePlace(failure_place::kGameConfigBase,
                                    failure_place::kTempNameInTheWay),
        failure_place::RewritePlace(failure_place::kGameConfigBase, failure_place::kSyncDirectory)
            .offset,
        "the same steps for `duke3d.cfg` and `duke3d.in`"},
    failure_place::Row(failure_place::kPatternBuffer,
                       "the heap cannot hold the map search pattern (203)"),
    failure_place::Row(failure_place::kMapEntry, "the heap cannot hold a map-list entry (203)"),
    failure_place::Row(failure_place::kOutOfMemoryPlace,
                       "a request for memory that the system refused"),
    failure_place::Row(failure_place::kReadTerminal, "reading keys from the terminal"),
    failure_place::Row(failure_place::kWaitForKeys, "waiting for keys"),
    failure_place::Row(failure_place::kWriteTerminal, "writing a frame to the terminal"),
};
