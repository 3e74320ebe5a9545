// The map catalogue: the user maps of the map directory, listed once at
// start-up into the global MapList, a doubly linked list taken from the heap
// arena. When nothing matches, the list is the single NoMapSentinel entry, so
// it is never empty.
#pragma once

#include <string_view>

#include "platform/bounded_text.h"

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

// The name of the placeholder entry of an empty list.
inline constexpr std::string_view NoMapSentinel = "NoMapAva.il!";

// Builds MapList from MapPath followed by "*.map". Clears the screen first.
void BuildMapList();

// Forgets the list (tests; the launch releases its memory through the heap).
void ResetMapList();
