// The part of a map players reach, and its outline. A room is reached from
// a start, through a two-sided wall (whatever its floor and ceiling: a
// jump, a lift or a door may open it), or by an effector that carries a
// player: a teleporter or water transport to the effector of its hitag, a
// transport elevator to the other of its hitag. A room nothing leads to
// (an editor's leftover, a room kept for a later edit) may lie anywhere.
#pragma once

#include <vector>

#include "maps/map_sprites.h"

// Which sectors are reached from `seeds` (the sectors the starts are in);
// all of them when there is no seed, since then nothing tells.
std::vector<bool> ReachableSectors(BoardTables board, const std::vector<int>& seeds,
                                   const std::vector<BoardEffector>& effectors);

// The walls to draw: each whose next point is sound, once. A two-sided
// wall is left to its partner only when the partner comes first and has
// the same two end points; one whose partner lies elsewhere is a line of
// its own. Each is marked with its sector and whether it is reached.
std::vector<MapSegment> OutlineOf(BoardTables board, const std::vector<bool>& reachable);
