// The part of a map its outline frames: where play happens. The frame holds
// every wall of a sector players reach (maps/map_reach.h), however far off
// (a teleporter's room may lie millions of units away), and the starts.
// What may be left out is what nobody reaches (an editor's leftover room,
// a sector kept for later) and single stray wall points: a vertex dragged
// far off by an editor, standing alone at the end of its axis, further from
// the next point than the rest of the map is wide or tall. Both axes are
// judged at once, so that the frame is the bounds of what is drawn.
// Starts outside every sector widen the frame unless they lie further off
// it than it is wide; single-player maps have no starts, so the walls
// decide.
#pragma once

#include "maps/map_facts.h"

// Sets facts.lowest, facts.highest, facts.farPointsLeftOut and
// facts.unreachableRoomsLeftOut from the outline and the starts. A map
// without walls is framed by its starts alone.
void FrameMap(MapFacts& facts);

// Whether `point` lies in the frame; a segment or a start outside it is not
// drawn.
bool InFrame(const MapFacts& facts, MapPoint point);
