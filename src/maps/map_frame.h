// The part of a map its outline frames: where play happens. Editors leave
// points far from the bulk of the walls (a stray vertex at 24 million
// units, the remains of a deleted sector), and framed by its plain bounds
// such a map is squashed into a line. So each axis is framed by a robust
// extent of the wall points: at most the outer 2 % of them (and at least
// one) at either end are left out, and only where a gap wider than all the
// rest parts them from it. Starts widen the frame unless they lie further
// off it than it is wide; single-player maps have no starts, so the walls
// decide.
#pragma once

#include "maps/map_facts.h"

// Sets facts.lowest, facts.highest and facts.farPointsLeftOut from the
// outline and the starts. A map without walls is framed by its starts alone.
void FrameMap(MapFacts& facts);

// Whether `point` lies in the frame; a segment or a start outside it is not
// drawn.
bool InFrame(const MapFacts& facts, MapPoint point);
