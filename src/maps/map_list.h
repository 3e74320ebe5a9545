// The map catalogue: the user maps of the map directory, listed once at
// start-up into the global MapList, a doubly linked list taken from the heap
// arena after the start-up mark. When nothing matches, the list is the single
// NoMapSentinel entry, so it is never empty. The entries stay as built until
// the launch gives the arena back; only MapCursor moves in between.
#pragma once

#include <string_view>

#include "dos/bounded_text.h"

struct MapEntry {
  BoundedText<12> Name;
  MapEntry* Prev = nullptr;
  MapEntry* Next = nullptr;
};

struct MapListRecord {
  MapEntry* FirstMap = nullptr;
  MapEntry* MapCursor = nullptr;
};

extern MapListRecord MapList;

// The name of the placeholder entry of an empty list. No found name equals
// it, since every found name has the extension map.
inline constexpr std::string_view NoMapSentinel = "NoMapAva.il!";

// Builds MapList from MapPath followed by "*.map", in the order of the
// directory search: files and subdirectories alike. A failed search of any
// kind gives the sentinel list. When the heap cannot hold the pattern or an
// entry, runtime error 203.
void BuildMapList();

// Forgets the list (tests; the launch releases its memory through the heap).
void ResetMapList();
