// A map that came from the host's lobby: whether its name may be used at
// all, whether this machine's copy is the host's, and keeping it.
//
// A name from the network names a file in the map folder only, so it must
// be a DOS 8.3 name ending in .MAP with nothing that reaches elsewhere: no
// separator, no "..", no drive letter, no control byte. The bytes are judged
// by the same reader and verdict as every map, so a map the game will not
// start is never kept, and they replace nothing: a file of that name that
// is a different map stays the player's own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "net/sha256.h"

// Whether `name` may name a file of the map folder.
bool IsSafeNetworkMapName(std::string_view name);

// The folder of MapPath `mapPath` as named on disk ("" or ending in '/').
std::string MapFolderOf(std::string_view mapPath);

// What `folder` holds under `name` (any letter case) beside the host's map
// of `bytes` bytes and digest `sha`.
enum class MapCopy : std::uint8_t { Same, Missing, Different };
MapCopy LocalMapCopy(const std::string& folder, std::string_view name, std::uint32_t bytes,
                     const Sha256Digest& sha);

// The name `folder` holds `name` by (its own letter case); `name` itself
// when it holds none.
std::string LocalMapName(const std::string& folder, std::string_view name);

// Writes `bytes` as the map `name` in `folder` (made when missing) with the
// durable replace; "" when it is there, else why it was not kept ("will not
// start: ...", "a different map of that name is there", "cannot write
// ..."). Nothing half-written is ever left.
std::string KeepFetchedMap(const std::string& folder, std::string_view name,
                           std::span<const std::uint8_t> bytes);
