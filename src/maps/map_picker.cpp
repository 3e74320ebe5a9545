/*
 * Defines PickMap with an empty body, so it returns at once.
 */
#include "maps/map_picker.h"

void PickMap() {}
